// The toolkit's options.
#include "ui/ui_options.h"

namespace zelt {

UiOptions& ToolkitOptions() {
  static UiOptions options;
  return options;
}

}  // namespace zelt
