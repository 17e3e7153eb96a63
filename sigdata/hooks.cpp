/*
 * Keeps one process-wide Hooks, with its defaults until setHooks replaces the whole set.
 */
#include "sigdata/hooks.h"

namespace sigdata {
namespace {

Hooks& current() {
    static Hooks instance;
    return instance;
}

}  // namespace

void setHooks(Hooks hooks) {
    current() = std::move(hooks);
}

const Hooks& hooks() {
    return current();
}

}  // namespace sigdata
