// The options the toolkit's windows follow, owned here and copied in by the application
// whenever its own options change (after reading the configuration, after the options dialog).
#pragma once

namespace zelt {

struct UiOptions {
  int dateFormat = 1;        // file dialog dates: 1 d.m.y, 3 y.m.d, other m.d.y
  bool progressBar = true;   // the progress window draws its bar and ProgressTick steps
};

UiOptions& ToolkitOptions();

}  // namespace zelt
