/*
 * Two thin adapters that keep no state besides a Dispatch, so names and counts are asked from the
 * host on every call and nothing is cached.
 */
#pragma once
// The document's named selection sets and one set, through their automation objects.
#include "host/automation.h"
#include "host/com/dispatch.h"

namespace qv::host::com {

class ComSelectionSet : public SelectionSet {
public:
    explicit ComSelectionSet(Dispatch set) : set_(std::move(set)) {}

    UString Name() override;
    void Clear() override;
    void Delete() override;
    void SelectOnScreen(const std::vector<std::int16_t>& filterTypes, const std::vector<UString>& filterData) override;
    int Count() override;
    std::unique_ptr<Entity> Item(int index) override;

private:
    // Holds a counted reference, so the automation object stays referenced for as long as this
    // wrapper lives, even after the collection's wrapper is destroyed.
    Dispatch set_;
};

class ComSelectionSets : public SelectionSets {
public:
    explicit ComSelectionSets(Dispatch sets) : sets_(std::move(sets)) {}

    int Count() override;
    std::unique_ptr<SelectionSet> Item(int index) override;
    std::unique_ptr<SelectionSet> Add(const UString& name) override;

private:
    Dispatch sets_;
};

} // namespace qv::host::com
