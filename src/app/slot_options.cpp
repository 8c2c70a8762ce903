// Options for the slots, read from the program's settings.
#include "app/slot_options.h"

namespace zelt {

SlotOptions CurrentSlotOptions() { return SlotOptions(); }

}  // namespace zelt
