#include "tv/core/attributes.h"

namespace tv {

char attrLetter(Attr attr) {
    // In the order of the enumeration.
    static constexpr char kLetters[] = "pnhsSdDnhsSdfFigfFignwnnhsbBsdhztTaeEmMlLcvrRoyYz";
    static_assert(sizeof(kLetters) - 1 == kAttrCount, "one letter per role");
    const int index = static_cast<int>(attr);
    return index >= 0 && index < kAttrCount ? kLetters[index] : '?';
}

}  // namespace tv
