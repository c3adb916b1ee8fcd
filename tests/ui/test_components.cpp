/*
 * Checks how components own one another and how controls hang on parents. Ownership, set by the
 * constructor, decides who deletes a component; the parent, set by SetParent, decides where a
 * control is shown, and the two may differ. Most tests build a small tree on a TForm or a plain
 * TComponent and look at names, lifetimes or widget visibility. The last one follows a TDataSource
 * as its list is swapped.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/Control.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Shape.h"

namespace {

class TrackedComponent : public TComponent {
public:
    TrackedComponent(TComponent* owner, bool& destroyed) : TComponent(owner), m_destroyed(destroyed) {}
    ~TrackedComponent() override { m_destroyed = true; }

private:
    // A reference, so the flag must outlive the component: the destructor writes through it.
    bool& m_destroyed;
};

TEST(Component, findComponentMatchesNamesWithoutRegardToCase) {
    TComponent owner(nullptr);
    auto* first = new TComponent(&owner);
    first->SetName("tcb1");
    auto* second = new TComponent(&owner);
    second->SetName("sbtEnter");
    EXPECT_EQ(owner.FindComponent("tcb1"), first);
    EXPECT_EQ(owner.FindComponent("TCB1"), first);
    EXPECT_EQ(owner.FindComponent("SBTENTER"), second);
    // One letter short and one digit long: only the whole name counts, not a prefix.
    EXPECT_EQ(owner.FindComponent("tcb"), nullptr);
    EXPECT_EQ(owner.FindComponent("tcb10"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, ownerDestroysWhatItOwnsAndForgetsWhatIsDestroyedFirst) {
    bool kept = false;
    bool deletedEarly = false;
    {
        TComponent owner(nullptr);
        new TrackedComponent(&owner, kept);
        auto* early = new TrackedComponent(&owner, deletedEarly);
        early->SetName("early");
        // The owner has to drop its pointer here, or its own destructor would delete the component
        // a second time.
        delete early;
        EXPECT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.FindComponent("early"), nullptr);
        EXPECT_FALSE(kept);
    }
    EXPECT_TRUE(kept);
}

// Controls or widgets the form failed to destroy are leaks that only the sanitizer build
// (LeakSanitizer) reports; a stranger whose widget the form deleted fails it on the use after free.
TEST(Component, formDestroysItsControlsAndTheirWidgets) {
    auto* form = new TForm(nullptr);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* label = new TLabel(form);
    label->SetParent(panel);  // a control on a control, both owned by the form
    // A control placed on the form but owned elsewhere keeps living without its parent.
    TComponent elsewhere(nullptr);
    auto* stranger = new TShape(&elsewhere);
    stranger->SetParent(form);
    delete form;
    EXPECT_EQ(stranger->Parent(), nullptr);
    EXPECT_FALSE(stranger->widget()->isVisible());
    // The shape lost its parent, not its widget, so setting its bounds must still work.
    stranger->SetBounds(1, 2, 3, 4);
    EXPECT_EQ(stranger->Width(), 3);
}

TEST(Component, controlsShowOnlyOnAParent) {
    TForm form(nullptr);
    form.SetClientSize(100, 80);
    auto* shape = new TShape(&form);
    shape->SetBounds(5, 6, 20, 10);
    // In Qt a widget without a parent is a window, so showing it now would open a stray one on the
    // screen.
    EXPECT_FALSE(shape->widget()->isWindow() && shape->widget()->isVisible());
    shape->SetParent(&form);
    form.SetVisible(true);
    EXPECT_TRUE(shape->widget()->isVisible());
    EXPECT_EQ(shape->Left(), 5);
    EXPECT_EQ(shape->Top(), 6);
    shape->SetVisible(false);
    EXPECT_FALSE(shape->widget()->isVisible());
    EXPECT_EQ(GetParentForm(shape), &form);
    EXPECT_EQ(ControlOfWidget(shape->widget()), shape);
}

TEST(Component, dataSourceTellsItsListenersWhenItsListChanges) {
    TDataSource source(nullptr);
    int told = 0;
    const int subscription = source.SubscribeDataSetChange([&] { ++told; });
    TClientDataSet list;
    source.SetDataSet(&list);
    source.SetDataSet(&list);  // no change
    EXPECT_EQ(told, 1);
    source.UnsubscribeDataSetChange(subscription);
    // Going from the list to null is a real change, so the count staying at 1 shows that the
    // subscription has ended.
    source.SetDataSet(nullptr);
    EXPECT_EQ(told, 1);
}

}  // namespace
