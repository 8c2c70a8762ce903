// The structure editor window: its rows and cell editors, the column rules, the keys of the
// list and of the two buttons, the structure-extended files of F2 and F3, optimal widths,
// and accepting, which creates the table or restructures it after asking about cut values.
#include "app/structure_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/app_state.h"
#include "app/export_options.h"
#include "app/slots.h"
#include "browse/commit_edit.h"
#include "browse/redraw_flags.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "export/structure_listing.h"
#include "table/field_value.h"
#include "table/file_io.h"
#include "table/records.h"
#include "table/restructure.h"
#include "table/table_file.h"
#include "ui/file_name_prompt.h"
#include "ui/message_box.h"
#include "ui/pick_list.h"
#include "ui/progress.h"

namespace zelt {

namespace {

constexpr KeyCode kKeyF5 = 0x3F00, kKeyF6 = 0x4000, kKeyF8 = 0x4200;
constexpr KeyCode kKeyAltUp = 0x9800, kKeyAltDown = 0xA000, kKeyAltPgUp = 0x9900, kKeyAltPgDn = 0xA100,
                  kKeyAltHome = 0x9700, kKeyAltEnd = 0x9F00;
constexpr uint8_t kScanF10 = 0x44;
constexpr char kEditorTypes[] = "CNFDBYLMGIT";
constexpr int kMaxRowsByAdding = 2046;

bool TypeIn(uint8_t type, const char* set) { return type != 0 && std::strchr(set, type) != nullptr; }
bool HasWidthColumn(uint8_t type) { return !TypeIn(type, "DTLMGYI"); }
bool HasDecimalsColumn(uint8_t type) { return TypeIn(type, "BNF"); }
int WidthOf(const FieldDescriptor& d) { return d.type == 'C' ? d.Width16() : d.width; }

void SetName(FieldDescriptor& d, const std::string& name) {
  d.name.fill(0);
  std::memcpy(d.name.data(), name.data(), std::min<size_t>(name.size(), 10));
}

// Leading decimal digits as a number (0 when none), stopped before it overflows.
int LeadingNumber(const std::string& text) {
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = std::min(n * 10 + (c - '0'), 1000000L);
  }
  return int(n);
}

// An OpenTable over the working list, for the writers that take a table.
std::unique_ptr<OpenTable> ListTable(const FieldList& list) {
  auto t = std::make_unique<OpenTable>();
  t->fieldCount = uint16_t(std::min<size_t>(list.size(), kMaxFields));
  for (size_t i = 0; i < t->fieldCount; ++i) t->fields[i] = list[i];
  return t;
}

struct Editor {
  OpenTable* table = nullptr;
  std::string* fileName = nullptr;
  std::string title;
  FieldList list;
  int left = 0, rows = 1;
  int current = 0, first = 0, column = 0;
  int focus = 0;  // 0 the list, 1 "OK", 2 "Cancel"
  std::optional<EditLine> editor;
  int editorColumn = -1, editorRow = -1;
  bool rebuild = true;
  int pendingMove = 0;  // +1 one row down, -1 one row up

  bool creating() const { return table == nullptr; }
  int Variant() const {
    if (!creating() && table->firstMemoField >= 0) return std::min(TableVariantForVersion(table->header.version), 3);
    return std::max(0, App().options.dbfMemoType - 1);
  }

  // --- drawing ---
  void DrawWindow() {
    const ColorScheme& cs = Console().colors;
    const int H = Console().rows;
    DrawBox(left, 3, left + 69, H - 4, cs.DialogText, Console().frames.Single, 1);
    PutCentred(3, title, cs.DialogFrame);
    PutText(left + 1, 4, "  #  Name        Type        Width  Decimal", cs.DialogText);
    PutRun(left + 1, 5, 68, Console().frames.HorlineSingle, cs.DialogText);
  }

  void DrawRows() {
    const ColorScheme& cs = Console().colors;
    for (int r = 0; r < rows; ++r) {
      const int i = first + r, y = 6 + r;
      FillSpaces(left + 1, y, 47, cs.DialogText);
      if (size_t(i) >= list.size()) continue;
      const FieldDescriptor& d = list[size_t(i)];
      char text[16];
      std::snprintf(text, sizeof text, "%3d", (i + 1) % 1000);
      PutText(left + 1, y, text, cs.DialogText);
      std::snprintf(text, sizeof text, "%-10.10s", d.Name().c_str());
      PutText(left + 6, y, text, cs.DialogEditStru);
      const bool typeFocused = focus == 0 && i == current && column == 1;
      std::snprintf(text, sizeof text, "%-10.10s", TypeNameOf(d));
      PutText(left + 18, y, text, typeFocused ? cs.DialogEdit : cs.DialogEditStru);
      std::snprintf(text, sizeof text, "%5d", WidthOf(d));
      PutText(left + 30, y, text, cs.DialogEditStru);
      if (IsNumericDescriptor(d)) {
        std::snprintf(text, sizeof text, "%2d", d.decimals);
        PutText(left + 37, y, text, cs.DialogEditStru);
      }
    }
  }

  void DrawButtons() {
    const ColorScheme& cs = Console().colors;
    PutButton(left + 49, 6, "OK", focus == 1 ? cs.DialogButton : cs.DialogText);
    PutButton(left + 49, 8, "Cancel", focus == 2 ? cs.DialogButton : cs.DialogText);
  }

  // --- the cell editor ---
  // Stores the cell editor's text; the editor is made again for wherever the cursor is then.
  void Commit() {
    if (editor && editorRow >= 0 && size_t(editorRow) < list.size()) CommitCell(list, editorColumn, editorRow, *editor);
    editor.reset();
    rebuild = true;
  }

  void ApplyColumnRules() {
    const uint8_t type = list[size_t(current)].type;
    if (column == 3 && !HasDecimalsColumn(type)) column = 2;
    if (column == 2 && !HasWidthColumn(type)) column = 1;
  }

  void MakeEditor() {
    Commit();
    if (list.empty()) return;
    ApplyColumnRules();
    editorColumn = column;
    editorRow = current;
    const FieldDescriptor& d = list[size_t(current)];
    const int y = 6 + current - first;
    const uint8_t color = Console().colors.DialogEdit;
    switch (column) {
      case 0: editor = CreateEditLine(left + 6, y, 10, 10, d.Name(), color); break;
      case 2: editor = CreateEditLine(left + 30, y, 5, 5, std::to_string(WidthOf(d)), color, "0123456789"); break;
      case 3: editor = CreateEditLine(left + 37, y, 2, 2, std::to_string(d.decimals), color, "0123456789"); break;
      default: break;
    }
    if (editor) editor->fillChar = 0xB0;
    rebuild = false;
  }

  // --- moving ---
  void KeepInView() {
    if (current < first) first = current;
    if (current >= first + rows) first = current - rows + 1;
  }
  bool CurrentNameUnique() const {
    return list.empty() || IsFieldNameUnique(list, CurrentName(), current);
  }
  std::string CurrentName() const {
    if (editor && editorColumn == 0 && editorRow == current) return editor->text;
    return list[size_t(current)].Name();
  }
  void MoveTo(int target, bool carry) {
    if (!CurrentNameUnique()) return;
    target = std::clamp(target, 0, int(list.size()) - 1);
    Commit();
    if (carry) {
      while (current < target) std::swap(list[size_t(current)], list[size_t(current + 1)]), ++current;
      while (current > target) std::swap(list[size_t(current)], list[size_t(current - 1)]), --current;
    }
    current = target;
    KeepInView();
    rebuild = true;
  }

  void FocusButtons() {
    Commit();
    focus = 1;
  }

  void Tab() {
    const uint8_t type = list[size_t(current)].type;
    int next = column + 1;
    if (next == 2 && !HasWidthColumn(type)) next = 3;
    if (next == 3 && !HasDecimalsColumn(type)) next = 4;
    if (next <= 3) {
      column = next;
      rebuild = true;
      return;
    }
    column = 0;
    rebuild = true;
    pendingMove = 1;
  }

  void ShiftTab() {
    if (column == 0) {
      column = HasDecimalsColumn(list[size_t(current)].type) ? 2 : 3;
      pendingMove = -1;
    } else {
      --column;
    }
    rebuild = true;
  }

  void SetType(uint8_t type) {
    FieldDescriptor& d = list[size_t(current)];
    const char old = char(d.type);
    d.type = type;
    FixFieldForType(list, current, old, App().options.dbfMemoType);
    Tab();
  }

  void TypeList() {
    static const char* const kTypes[] = {"&Character", "&Numeric", "&Float", "&Date", "&Logical", "&Memo"};
    static const char kLetters[] = "CNFDLM";
    PickListSpec shape;
    shape.left = left + 18;
    shape.top = 10;
    for (const char* t : kTypes) shape.items.push_back(MenuItem{t});
    const char* at = std::strchr(kLetters, list[size_t(current)].type);
    shape.current = at && *at ? int(at - kLetters) : 0;
    const int chosen = PickList(shape, kStructureEditorHelp);
    if (chosen >= 0 && chosen < 6) SetType(uint8_t(kLetters[chosen]));
  }

  // --- rows ---
  void AddRow(bool insert) {
    if (!CurrentNameUnique()) return;
    Commit();
    if (list.size() > size_t(kMaxRowsByAdding)) return;
    FieldDescriptor d;
    if (insert) {
      list.insert(list.begin() + current, d);
    } else {
      list.push_back(d);
      current = int(list.size()) - 1;
    }
    NewFieldEntry(list, current);
    column = 0;
    KeepInView();
    rebuild = true;
  }

  void DeleteRow() {
    Commit();
    list.erase(list.begin() + current);
    if (list.empty()) {
      list.emplace_back();
      NewFieldEntry(list, 0);
    }
    current = std::min(current, int(list.size()) - 1);
    column = 0;
    KeepInView();
    rebuild = true;
  }

  // --- F2, F3, F4 ---
  void SaveStructure() {
    Commit();
    std::optional<std::string> name = FileNamePrompt(".dbf");
    if (!name) return;
    if (IsOpenTablePath(CanonicalPath(*name))) {
      MessageBox("The file is an open table", "Error", "OK", 1, 100);
      return;
    }
    std::unique_ptr<OpenTable> t = ListTable(list);
    std::string bytes;
    WriteStructureTableHeader(bytes, *t);
    for (int i = 0; i < t->fieldCount; ++i) WriteStructureTableRecord(bytes, *t, i);
    bytes += char(kEndOfFile);
    if (!ReplaceFileContents(*name, bytes)) MessageBox("Cannot create file", "Error", "OK", 1, 100);
  }

  void LoadStructure() {
    Commit();
    std::optional<std::string> name = FileNamePrompt(".dbf");
    if (!name) return;
    std::unique_ptr<OpenTable> t = OpenTableFile(*name, true);
    if (!t) {
      MessageBox("Cannot open file", "Attention", "OK", 0, kStructureEditorHelp);
      return;
    }
    const int nameField = FieldIndexByName(*t, "FIELD_NAME"), typeField = FieldIndexByName(*t, "FIELD_TYPE"),
              lenField = FieldIndexByName(*t, "FIELD_LEN"), decField = FieldIndexByName(*t, "FIELD_DEC");
    if (nameField < 0 || typeField < 0 || lenField < 0 || decField < 0) {
      MessageBox("Incorrect structure of the DBF file.", "Attention", "OK", 0, kStructureEditorHelp);
      return;
    }
    FieldList loaded;
    for (uint32_t r = 0; r < t->header.recordCount && loaded.size() < size_t(kMaxFields - 1); ++r) {
      if (!ReadRecord(*t, int32_t(r)) || t->recordBuffer[0] == kDeletedMark) continue;
      FieldDescriptor d;
      std::string fieldName = FieldRawText(*t, nameField);
      size_t b = fieldName.find_first_not_of(' '), e = fieldName.find_last_not_of(' ');
      fieldName = b == std::string::npos ? "" : fieldName.substr(b, e - b + 1).substr(0, 10);
      SetName(d, fieldName);
      d.type = uint8_t(FieldRawText(*t, typeField)[0]);
      d.width = uint8_t(int64_t(FieldNumber(*t, lenField)));
      d.decimals = uint8_t(int64_t(FieldNumber(*t, decField)));
      SetSourceField(d, -1);
      if (!fieldName.empty() && IsAcceptedType(d.type)) loaded.push_back(d);
    }
    list = loaded;
    if (list.empty()) {
      list.emplace_back();
      NewFieldEntry(list, 0);
    }
    current = first = column = 0;
    editor.reset();
    rebuild = true;
  }

  void OptimalWidths() {
    if (creating()) return;
    if (MessageBox("Do you wish to set optimal width for Character fields?", "Attention", "OK\nCancel", 0,
                   kStructureEditorHelp) != 0)
      return;
    Commit();
    std::unique_ptr<OpenTable> t = OpenTableFile(table->tablePath, true);
    if (!t) return;
    std::vector<int> longest(list.size(), 10);
    std::vector<std::pair<size_t, int>> rowsOfC;  // row, old field
    for (size_t i = 0; i < list.size(); ++i) {
      int g = SourceField(list[i]);
      if (list[i].type == 'C' && g >= 0 && g < t->fieldCount && t->fields[size_t(g)].type == 'C')
        rowsOfC.push_back({i, g});
    }
    if (rowsOfC.empty()) return;
    for (uint32_t r = 0; r < t->header.recordCount; ++r) {
      if (!ReadRecord(*t, int32_t(r))) break;
      for (const auto& [row, g] : rowsOfC) {
        const FieldDescriptor& d = t->fields[size_t(g)];
        const uint8_t* bytes = t->recordBuffer.data() + d.Offset();
        int n = d.Width16();
        while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == 0)) --n;
        longest[row] = std::max(longest[row], n);
      }
    }
    for (const auto& [row, g] : rowsOfC) {
      FieldDescriptor& d = list[row];
      if (longest[row] < d.Width16()) d.width = uint8_t(longest[row] & 0xFF), d.decimals = uint8_t(longest[row] >> 8);
    }
    rebuild = true;
  }

  void Setup() {
    if (creating() || table->firstMemoField < 0) ExportFormatOptions(kExportTable);
  }

  // F2, F3, F4 and F9 work the same wherever the focus is; true when `key` was one of them.
  bool ListKey(KeyCode key) {
    if (key == kKeyF2) SaveStructure();
    else if (key == kKeyF3) LoadStructure();
    else if (key == kKeyF4) OptimalWidths();
    else if (key == kKeyF9) Setup();
    else return false;
    return true;
  }

  // --- accepting ---
  int Accept() {
    Commit();
    StructureCheck check = CheckStructure(list, Variant());
    if (check.problem != StructureProblem::kNone) {
      MessageBox(StructureProblemText(list, check), "Error", "OK", 1, 100);
      if (check.row >= 0) {
        focus = 0;
        current = check.row;
        column = 0;
        KeepInView();
        rebuild = true;
      }
      return 0;
    }
    return creating() ? CreateTable() : ChangeTable();
  }

  int CreateTable() {
    std::string name = fileName ? *fileName : "";
    if (name.empty()) {
      std::optional<std::string> typed = FileNamePrompt(".dbf");
      if (!typed) return 0;
      name = *typed;
    }
    if (IsOpenTablePath(CanonicalPath(name))) {
      MessageBox("The file is an open table", "Error", "OK", 1, 100);
      return 0;
    }
    if (FileExists(name) &&
        MessageBox("Do you wish to overwrite the existing file?", "Attention", "OK\nCancel", 1 << 8,
                   kStructureEditorHelp) != 0)
      return 0;
    if (!CreateNewTable(list, name, App().options.dbfMemoType, App().options.dbfBlockSize)) {
      MessageBox("Cannot create file", "Error", "OK", 1, 100);
      return 0;
    }
    if (fileName) *fileName = name;
    return 1;
  }

  int ChangeTable() {
    RestructureOptions options;
    options.dbfVariant = App().options.dbfMemoType;
    options.dbfBlockSize = App().options.dbfBlockSize;
    options.onRecord = ProgressStep;
    PreparedRestructure prepared;
    ProgressStart(int64_t(table->header.recordCount));
    RestructureStatus status = PrepareRestructure(list, *table, options, prepared);
    ProgressEnd();
    if (status == RestructureStatus::kDone) {
      const std::string question = NarrowingQuestion(prepared);
      if (!question.empty() && MessageBox(question, "Attention", "OK\nCancel", 1 << 8, kStructureEditorHelp) != 0) {
        AbandonRestructure(prepared);
        return 0;
      }
      status = FinishRestructure(prepared);
    }
    if (status != RestructureStatus::kDone) {
      MessageBox(RestructureStatusText(status), "Error", "OK", 1, 100);
      return 0;
    }
    App().redrawFlags |= kRedrawFrame;
    return 1;
  }
};

}  // namespace

void CommitCell(FieldList& list, int column, int i, const EditLine& editor) {
  if (i < 0 || size_t(i) >= list.size()) return;
  FieldDescriptor& d = list[size_t(i)];
  const int n = LeadingNumber(editor.text);
  switch (column) {
    case 0: SetName(d, editor.text); break;
    case 2:
      if (d.type == 'C') {
        const int width = std::min(n, 0xFFFF);
        d.width = uint8_t(width & 0xFF);
        d.decimals = uint8_t(width >> 8);
      } else {
        d.width = uint8_t(std::min(n, 255));  // too wide for the type: the check says so
      }
      break;
    case 3: d.decimals = uint8_t(std::min(n, 255)); break;
    default: break;
  }
}

int StructureEditor(OpenTable* table, std::string* fileName, const std::string& title) {
  Editor e;
  e.table = table;
  e.fileName = fileName;
  e.title = title;
  if (table) {
    e.list = ListOfFields(table->fields, table->fieldCount);
  }
  if (e.list.empty()) {
    e.list.emplace_back();
    NewFieldEntry(e.list, 0);
  }
  const int W = Console().columns, H = Console().rows;
  e.left = W / 2 - 35;
  e.rows = std::max(1, H - 10);

  ScreenCopy saved = SaveScreen();
  const int cursor = GetCursorPos();
  const uint16_t shape = Console().cursorShape;
  e.DrawWindow();
  int result = 0;
  for (;;) {
    if (e.rebuild && e.focus == 0) e.MakeEditor();
    e.DrawRows();
    e.DrawButtons();
    if (e.editor && e.focus == 0) {
      SetCursorShape(kCursorUnderline);
      ShowEditLine(*e.editor);
    } else {
      SetCursorShape(kCursorHidden);
    }
    KeyCode key;
    if (e.pendingMove != 0) {
      key = e.pendingMove > 0 ? kKeyDown : kKeyUp;
      e.pendingMove = 0;
    } else {
      key = WaitKey(kStructureEditorHelp, StandardIdleRoutine());
    }
    if (KeyScan(key) == kScanF10) break;
    if (key == kKeyCtrlEnter) {
      if (e.Accept()) {
        result = 1;
        break;
      }
      continue;
    }
    const int page = H - 6;
    if (e.focus != 0) {
      if (key == kKeyEnter) {
        if (e.focus == 2) break;
        if (e.Accept()) {
          result = 1;
          break;
        }
      } else if (e.ListKey(key)) {
      } else if (key == kKeyF5 || key == kKeyF6) {
        e.focus = 0;
        e.rebuild = true;
        e.AddRow(key == kKeyF6);
      } else if (key == kKeyTab || key == kKeyShiftTab || key == kKeyLeft || key == kKeyRight) {
        e.focus = 0;
        e.rebuild = true;
      } else if (key == kKeyUp || key == kKeyDown) {
        e.focus = e.focus == 1 ? 2 : 1;
      }
      continue;
    }
    // The list has the focus.
    if (key == kKeyEsc || (key == kKeyDown && e.current == int(e.list.size()) - 1)) {
      e.FocusButtons();
    } else if (key == kKeyEnter || key == kKeyTab) {
      e.Tab();
    } else if (key == kKeyShiftTab) {
      e.ShiftTab();
    } else if (e.ListKey(key)) {
    } else if (key == kKeyF5 || key == kKeyF6) {
      e.AddRow(key == kKeyF6);
    } else if (key == kKeyF8) {
      e.DeleteRow();
    } else if (key == kKeyUp || key == kKeyAltUp) {
      e.MoveTo(e.current - 1, key == kKeyAltUp);
    } else if (key == kKeyDown || key == kKeyAltDown) {
      e.MoveTo(e.current + 1, key == kKeyAltDown);
    } else if (key == kKeyPgUp || key == kKeyAltPgUp) {
      e.MoveTo(e.current - page, key == kKeyAltPgUp);
    } else if (key == kKeyPgDn || key == kKeyAltPgDn) {
      e.MoveTo(e.current + page, key == kKeyAltPgDn);
    } else if (key == kKeyCtrlHome || key == kKeyCtrlPgUp || key == kKeyAltHome) {
      e.MoveTo(0, key == kKeyAltHome);
    } else if (key == kKeyCtrlEnd || key == kKeyCtrlPgDn || key == kKeyAltEnd) {
      e.MoveTo(int(e.list.size()) - 1, key == kKeyAltEnd);
    } else if (e.column == 1) {
      const uint8_t c = KeyChar(key);
      const uint8_t upper = uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c);
      if (c == ' ') e.TypeList();
      else if (upper != 0 && std::strchr(kEditorTypes, upper)) e.SetType(upper);
    } else if (KeyChar(key) != ' ' && e.editor) {
      EditLineKey(*e.editor, key);
    }
  }
  RestoreScreen(std::move(saved));
  SetCursorPos(cursor % 256, cursor / 256);
  SetCursorShape(shape);
  return result;
}

int ReopenTableInSlot(int slot) {
  AppState& app = App();
  if (slot < 0 || slot > app.lastSlot) return 0;
  const std::string path = app.slots[size_t(slot)]->tablePath;
  const int formView = app.slots[size_t(slot)]->formView;
  CloseTableSlot(slot);
  const int opened = OpenTableSlot(path);
  if (opened < 0) {
    app.currentSlot = std::clamp(slot, 0, std::max(0, app.lastSlot));
    return 0;
  }
  // The new table came in last: it goes back to where the old one stood.
  std::unique_ptr<OpenTable> table = std::move(app.slots[size_t(opened)]);
  for (int i = opened; i > slot; --i) app.slots[size_t(i)] = std::move(app.slots[size_t(i) - 1]);
  app.slots[size_t(slot)] = std::move(table);
  app.currentSlot = slot;
  ApplyOptions(slot);
  app.slots[size_t(slot)]->formView = formView;
  app.redrawFlags |= kRedrawFrame;
  return 1;
}

void CreateCommand(OpenTable& table) {
  CommitEdit(table, true);
  std::string name;
  if (!StructureEditor(nullptr, &name, "Create")) return;
  OpenTableByName(name);
}

void ModifyStructureCommand(OpenTable& table) {
  if (ReadOnlyRun()) return;
  CommitEdit(table, true);
  if (!StructureEditor(&table, nullptr, "Modify structure")) return;
  if (!ReopenTableInSlot(App().currentSlot)) {
    MessageBox("Cannot open file", "Error", "OK", 1, 100);
    if (App().lastSlot < 0) App().quitRequested = 1;
  }
}

}  // namespace zelt
