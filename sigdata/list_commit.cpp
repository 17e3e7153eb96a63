/*
 * Carries changes of the list to the database file under a lock, and queues a redo for each change
 * until a save of the whole list succeeds. The queue lives in the state's caches and outlasts a
 * reload, which frees every node; that is why redos and SigCurrent are found again by text. A
 * commit without a change just retries the queue.
 */
#include "sigdata/list_commit.h"

#include <cstring>
#include <vector>

#include "sigdata/db_stamp.h"
#include "sigdata/locked_save.h"
#include "sigdata/sig_database.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace sigdata {
namespace {

// Each change made since the file last held the whole list, oldest first.
std::vector<RedoByText>& unsavedChanges(SigState& state) {
    return state.caches().unsavedChanges;
}

TSigNode* lastNode(const SigState& state) {
    TSigNode* node = state.SigHead;
    while (node && node->Next) node = node->Next;
    return node;
}

// Loads the database again when another program has written it since, and makes every unsaved
// change again on what it holds; SigCurrent then stands on the sig with the text it had, or on
// the last. True when it did.
bool reloadKeepingUnsaved(SigState& state) {
    if (!detail::dbChangedOutside(state)) return false;
    // Copied before FreeSigs, after which the node SigCurrent points to is gone.
    const std::optional<std::string> anchor = currentAnchor(state);
    FreeSigs(state);
    LoadSigs(state);
    // The order matters: a sig added and then deleted, both unsaved, must be added again before
    // its delete can find it.
    for (const RedoByText& redo : unsavedChanges(state)) redo();
    TSigNode* same = anchor ? findSigText(state, *anchor) : nullptr;
    state.SigCurrent = same ? same : lastNode(state);
    return true;
}

}  // namespace

std::string sigText(const TSigNode* node) {
    return std::string(node->Text, strnlen(node->Text, kMaxRecordChars));
}

// Lengths are compared first, so a sig that merely begins with the text is no match.
TSigNode* findSigText(const SigState& state, const std::string& text) {
    for (TSigNode* node = state.SigHead; node; node = node->Next)
        if (strnlen(node->Text, kMaxRecordChars) == text.size() &&
            std::memcmp(node->Text, text.data(), text.size()) == 0)
            return node;
    return nullptr;
}

void placeCurrentAfter(SigState& state, const std::optional<std::string>& text) {
    if (!text) {
        state.SigCurrent = nullptr;
        return;
    }
    TSigNode* same = findSigText(state, *text);
    state.SigCurrent = same ? same : lastNode(state);
}

std::optional<std::string> currentAnchor(const SigState& state) {
    if (!state.SigCurrent) return std::nullopt;
    return sigText(state.SigCurrent);
}

CommitResult CommitListChange(SigState& state, const ListChange& change,
                              const ListChanged& changed) {
    CommitResult result;
    std::vector<RedoByText>& unsaved = unsavedChanges(state);
    detail::LockedSave step(state, state.SigsDbPath);
    result.busy = !step.mayWrite();
    if (!result.busy) result.reloaded = reloadKeepingUnsaved(state);
    if (change) {
        // Runs even when the lock is busy. The redo is queued before the save, so a failed
        // SaveSigs leaves it for the next commit.
        if (RedoByText redo = change(result.reloaded)) unsaved.push_back(std::move(redo));
    }
    if (changed) changed(result.reloaded);
    // With an empty queue SaveSigs is not called and saved still comes out true, as after a change
    // that did nothing.
    if (!result.busy && !unsaved.empty() && SaveSigs(state)) unsaved.clear();
    result.saved = !result.busy && unsaved.empty();
    // Ends the locked step before the reports, which may wait for the user while other copies want
    // to save.
    step.finish();
    if (result.reloaded) state.reports().reportDatabaseReloaded();
    if (result.busy) state.reports().reportSaveBusy(FileRole::SigsDb);
    return result;
}

bool ListHasUnsavedChanges(const SigState& state) {
    return !state.caches().unsavedChanges.empty();
}

bool SaveUnsavedList(SigState& state) {
    if (!ListHasUnsavedChanges(state)) return true;
    return CommitListChange(state, {}).saved;
}

void ForgetUnsavedList(SigState& state) {
    unsavedChanges(state).clear();
}

}  // namespace sigdata
