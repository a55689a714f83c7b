/*
 * Wraps a document, its selection set collection and each set taken from it, so that a pick can be
 * held open, cancelled or made to kill the process. Each wrapper owns the object it wraps and
 * forwards to it; only SelectOnScreen behaves differently. The same PickHold reference is handed
 * down from ActiveDocument to each set, so a change to it reaches sets already given out, and it
 * must outlive them all.
 */
#include "tests/dbus/holding_application.h"

#include "host/host_error.h"

#include <csignal>

namespace qv::testing {

namespace {

class HoldingSelectionSet : public host::SelectionSet {
public:
    HoldingSelectionSet(std::unique_ptr<host::SelectionSet> inner, PickHold& hold)
        : inner_(std::move(inner)), hold_(hold) {}

    UString Name() override { return inner_->Name(); }
    void Clear() override { inner_->Clear(); }
    void Delete() override { inner_->Delete(); }
    int Count() override { return inner_->Count(); }
    std::unique_ptr<host::Entity> Item(int index) override { return inner_->Item(index); }

    void SelectOnScreen(const std::vector<std::int16_t>& filterTypes, const std::vector<UString>& filterData) override {
        // SIGKILL cannot be caught, so no destructor runs and the pick returns nothing to its
        // caller.
        if (hold_.next == PickHold::Next::Die)
            std::raise(SIGKILL);
        if (hold_.next == PickHold::Next::Hold) {
            // Reset before waiting, so one hold() catches one pick; another pick arriving while
            // the loop below runs goes straight through.
            hold_.next = PickHold::Next::Run;
            // If end() ran first, it found waiting null and had no loop to quit; entering the loop
            // now would wait for an end that has already happened.
            if (!hold_.ended) {
                // A nested loop rather than a blocking wait keeps this thread handling events,
                // among them one that may call end().
                QEventLoop loop;
                hold_.waiting = &loop;
                loop.exec();
                // The loop lives on this stack frame, so the pointer must not stay behind for a
                // later end() to use.
                hold_.waiting = nullptr;
            }
            // Checked outside the wait, so a cancel that came early counts too; throwing here
            // leaves the inner set's pick unstarted.
            if (hold_.cancelled)
                throw host::HostError(u"The pick was cancelled.");
        }
        inner_->SelectOnScreen(filterTypes, filterData);
    }

private:
    std::unique_ptr<host::SelectionSet> inner_;
    PickHold& hold_;
};

class HoldingSelectionSets : public host::SelectionSets {
public:
    HoldingSelectionSets(std::unique_ptr<host::SelectionSets> inner, PickHold& hold)
        : inner_(std::move(inner)), hold_(hold) {}

    int Count() override { return inner_->Count(); }
    // Sets fetched by index are wrapped like added ones, or picks through them would bypass the
    // hold.
    std::unique_ptr<host::SelectionSet> Item(int index) override {
        return std::make_unique<HoldingSelectionSet>(inner_->Item(index), hold_);
    }
    std::unique_ptr<host::SelectionSet> Add(const UString& name) override {
        return std::make_unique<HoldingSelectionSet>(inner_->Add(name), hold_);
    }

private:
    std::unique_ptr<host::SelectionSets> inner_;
    PickHold& hold_;
};

class HoldingDocument : public host::Document {
public:
    HoldingDocument(std::unique_ptr<host::Document> inner, PickHold& hold) : inner_(std::move(inner)), hold_(hold) {}

    UString FullName() override { return inner_->FullName(); }
    std::shared_ptr<const host::DocumentOpening> Opening() override { return inner_->Opening(); }
    std::unique_ptr<host::SelectionSets> SelectionSets() override {
        return std::make_unique<HoldingSelectionSets>(inner_->SelectionSets(), hold_);
    }
    std::unique_ptr<host::Entity> ObjectIdToObject(host::ObjectId id) override { return inner_->ObjectIdToObject(id); }
    void Regen(int viewport) override { inner_->Regen(viewport); }
    void StartUndoMark() override { inner_->StartUndoMark(); }
    void EndUndoMark() override { inner_->EndUndoMark(); }

private:
    std::unique_ptr<host::Document> inner_;
    PickHold& hold_;
};

} // namespace

// Each call builds a new wrapper; the hold survives because its state lives in hold_, not in the
// wrappers.
std::unique_ptr<host::Document> HoldingApplication::ActiveDocument() {
    return std::make_unique<HoldingDocument>(inner_->ActiveDocument(), hold_);
}

} // namespace qv::testing
