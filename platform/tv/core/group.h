#pragma once

#include <functional>
#include <vector>

#include "tv/core/view.h"

// A view that holds others. It owns what is inserted into it and deletes it with itself.
// Insertion order is the Tab focus order; the last of the list is drawn in front.

namespace tv {

enum TPhase { phFocused, phPreProcess, phPostProcess };
enum TSelectMode { normalSelect, enterSelect, leaveSelect };

class TGroup : public TView {
  public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Takes ownership. A view with ofCentered is centred; a visible selectable view becomes
    // current when it has ofTopSelect or when the group has no current view yet.
    void Insert(TView* p);
    // Gives ownership back to the caller; another view becomes current if p was.
    void Remove(TView* p);
    // Back to front.
    const std::vector<TView*>& Subviews() const { return subviews_; }
    bool Contains(const TView* p) const;

    void SetCurrent(TView* p, TSelectMode mode = normalSelect);
    // Makes the best candidate current: the frontmost visible selectable view with
    // ofTopSelect, else the first one in insertion order; or none.
    void ResetCurrent();
    // Moves the focus to the next (or previous) selectable view in insertion order, wrapping.
    bool FocusNext(bool backwards);

    // Runs p modally (inserting it for the run when it has no owner) and returns its result.
    std::uint16_t ExecView(TView* p);
    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;

    // Routes the event: keys and commands to the pre-process views, the current view, then the
    // post-process views; mouse events to the frontmost view under the pointer; broadcasts to
    // every view until one clears it.
    void HandleEvent(TEvent& event) override;

    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    std::size_t DataSize() override;
    bool Valid(std::uint16_t command) override;
    void SetState(std::uint16_t aState, bool enable) override;
    void ChangeBounds(const TRect& bounds) override;
    std::uint16_t GetHelpCtx() override;
    void DrawTree(CellBuffer& screen, const TRect& clip) override;

    void ForEach(const std::function<void(TView*)>& action);
    TView* FirstThat(const std::function<bool(TView*)>& test);

    TView* Current = nullptr;
    TPhase Phase = phFocused;
    std::uint16_t EndState = 0;

  protected:
    void deliver(TView* p, TEvent& event);

  private:
    friend class TView;
    void moveToFront(TView* p);
    void moveBehindAll(TView* p);
    void placeInFrontOf(TView* p, TView* target);

    std::vector<TView*> subviews_;
};

}  // namespace tv
