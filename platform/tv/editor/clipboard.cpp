#include "tv/editor/clipboard.h"

namespace tv {

TEditor* Clipboard = nullptr;

}  // namespace tv
