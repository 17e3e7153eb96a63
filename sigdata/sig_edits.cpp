#include "sigdata/sig_edits.h"

#include <cstring>
#include <optional>
#include <string>

#include "sigdata/db_stamp.h"
#include "sigdata/hooks.h"
#include "sigdata/sig_database.h"
#include "sigdata/sig_list.h"
#include "sigdata/sig_position.h"
#include "sigdata/undo_history.h"

namespace sigdata {
namespace {

std::string textOf(const TSigNode* node) {
    return std::string(nodeText(node));
}

// The first node with this text, or nothing.
TSigNode* findText(const std::string& text) {
    for (TSigNode* node = SigHead; node; node = node->Next)
        if (textOf(node) == text) return node;
    return nullptr;
}

TSigNode* lastNode() {
    TSigNode* node = SigHead;
    while (node && node->Next) node = node->Next;
    return node;
}

// Loads the database again when another program has written it since; true when it did.
bool reloadWhenChangedOutside() {
    if (!detail::dbChangedOutside()) return false;
    FreeSigs();
    LoadSigs();
    return true;
}

}  // namespace

bool ReloadWhenChangedOutside() {
    std::optional<std::string> anchor;
    if (SigCurrent) anchor = textOf(SigCurrent);
    if (!reloadWhenChangedOutside()) return false;
    TSigNode* same = anchor ? findText(*anchor) : nullptr;
    SigCurrent = same ? same : lastNode();
    return true;
}

void reportDatabaseReloaded() {
    if (hooks().reportDatabaseReloaded) hooks().reportDatabaseReloaded();
}

bool AddSig(std::string_view text, const ListChanged& changed) {
    const bool reloaded = ReloadWhenChangedOutside();
    insertAfterCurrent(newSigNode(text));
    recordChange({ChangeKind::Added, currentIndex(), {}, {keyOf(nodeText(SigCurrent))}});
    if (changed) changed(reloaded);
    SaveSigs();
    if (reloaded) reportDatabaseReloaded();
    return reloaded;
}

bool DeleteSig(TSigNode* node, const ListChanged& changed) {
    const std::string text = textOf(node);
    const bool reloaded = reloadWhenChangedOutside();
    if (reloaded) node = findText(text);
    if (node) {
        SigCurrent = node;
        recordChange({ChangeKind::Deleted, currentIndex(), textOf(node), {}});
        unlinkSig(node);
        releaseSig(node);
    }
    if (changed) changed(reloaded);
    if (node) SaveSigs();
    if (reloaded) reportDatabaseReloaded();
    return reloaded;
}

bool ChangeSig(TSigNode* node, std::string_view text, const ListChanged& changed) {
    const std::string old = textOf(node);
    const bool reloaded = reloadWhenChangedOutside();
    if (reloaded) node = findText(old);
    if (node) {
        replaceSigText(node, text);
        SigCurrent = node;
        recordChange({ChangeKind::Changed, currentIndex(), old, {keyOf(nodeText(node))}});
    } else {
        SigCurrent = lastNode();
        insertAfterCurrent(newSigNode(text));
        recordChange({ChangeKind::Added, currentIndex(), {}, {keyOf(nodeText(SigCurrent))}});
    }
    if (changed) changed(reloaded);
    SaveSigs();
    if (reloaded) reportDatabaseReloaded();
    return reloaded;
}

}  // namespace sigdata
