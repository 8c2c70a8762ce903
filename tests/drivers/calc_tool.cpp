// Test driver for the interoperability scripts: the totals of the Sum command and the
// deletion marks of the group commands, over a whole table or a record list, as the dialogs
// run them.
//
//   calc_tool sum TABLE FIELD [LIST]      prints the totals of all, live and deleted records
//                                         and the number of unreadable records, one a line
//   calc_tool group TABLE ACTION [LIST]   ACTION 0 delete, 1 recall, 2 inverse; prints how
//                                         many marks changed
// Exit code 0 on success, 1 when the operation reported failure, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "table/exact_sum.h"
#include "table/group_marks.h"
#include "table/record_list.h"
#include "table/table_file.h"

int main(int argc, char** argv) {
  using namespace zelt;
  if (argc < 4 || argc > 5) return 2;
  const std::string op = argv[1];
  std::unique_ptr<OpenTable> table = OpenTableFile(argv[2]);
  if (!table) {
    std::fprintf(stderr, "cannot open %s\n", argv[2]);
    return 1;
  }
  std::vector<int32_t> rows;
  if (argc == 5) rows = ListedRows(*table, argv[4]);
  const std::vector<int32_t>* listed = argc == 5 ? &rows : nullptr;
  if (op == "sum") {
    const int field = FieldIndexByName(*table, argv[3]);
    if (!IsNumericField(*table, field)) return 2;
    const SumTotals totals = SumField(*table, field, listed);
    std::printf("%s\n%s\n%s\n%d\n", totals.AllText().c_str(), totals.live.Text().c_str(),
                totals.deleted.Text().c_str(), int(totals.unreadable));
    return 0;
  }
  if (op == "group") {
    const GroupResult result = ApplyGroupAction(*table, std::atoi(argv[3]), listed);
    std::printf("%d\n", int(result.changed));
    return result.failedRow < 0 ? 0 : 1;
  }
  return 2;
}
