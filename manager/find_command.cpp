#include "manager/find_command.h"

namespace wrenlist {

void FindSig(TSigApp&) {}

void FindNextSig(TSigApp&) {}

}  // namespace wrenlist
