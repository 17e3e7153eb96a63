#include "tv/clipboard.h"

namespace tv {

TEditor* Clipboard = nullptr;

}  // namespace tv
