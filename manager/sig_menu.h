#pragma once

namespace tv {
struct TMenu;
}

namespace wrenlist {

// The menu bar's tree: File, Edit, Sigs, Choose Sig (an item of the bar itself) and Help.
tv::TMenu* NewSigMenu();

}  // namespace wrenlist
