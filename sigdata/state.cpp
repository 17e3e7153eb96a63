#include "sigdata/state.h"

#include "platform/files/sys_calls.h"

namespace sigdata {

SigState::SigState() = default;

namespace {

void release(detail::CountedChoice& counted) noexcept {
    counted.count.reset();
    if (counted.fd >= 0) files::sysCalls().close(counted.fd);
    counted.fd = -1;
}

}  // namespace

void detail::releaseCount(SigState& state) noexcept {
    release(state.caches().counted);
}

SigState::~SigState() {
    release(caches_.counted);
    detail::SigStore& store = caches_.store;
    // Texts of their own are freed one by one; the rest go with the store's chunks and images.
    for (TSigNode* node = SigHead; node && store.ownTextCount() > 0;) {
        TSigNode* next = node->Next;
        store.releaseText(node->Text);
        node = next;
    }
}

Reports& SigState::reports() const {
    // Stateless: one silent instance serves every state without reports of its own.
    static Reports silent;
    return reports_ ? *reports_ : silent;
}

}  // namespace sigdata
