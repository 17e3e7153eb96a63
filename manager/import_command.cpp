#include "manager/import_command.h"

namespace wrenlist {

void ImportSigs(TSigApp&) {}

}  // namespace wrenlist
