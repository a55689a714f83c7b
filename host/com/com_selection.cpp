/*
 * Carries out the selection-set interfaces as late-bound calls by member name, packing arguments
 * into Variants and reading results back out. Sets come from Item and Add of the collection, and a
 * set's own Item wraps the entity it gets in a ComEntity. Failures surface as exceptions from
 * Dispatch or from the Variant conversions.
 */
#include "host/com/com_selection.h"

#include "host/com/com_entity.h"

namespace qv::host::com {

UString ComSelectionSet::Name() {
    return set_.get(u"Name").toString(u"Name");
}

void ComSelectionSet::Clear() {
    set_.call(u"Clear");
}

void ComSelectionSet::Delete() {
    set_.call(u"Delete");
}

void ComSelectionSet::SelectOnScreen(const std::vector<std::int16_t>& filterTypes,
                                     const std::vector<UString>& filterData) {
    // Both variants are named locals because the argument list holds only their addresses, which
    // must stay valid until the call returns.
    const Variant types = Variant::shorts(filterTypes);
    const Variant data = Variant::stringVariants(filterData);
    set_.call(u"SelectOnScreen", {&types, &data});
}

int ComSelectionSet::Count() {
    return set_.get(u"Count").toInt32(u"Count");
}

std::unique_ptr<Entity> ComSelectionSet::Item(int index) {
    const Variant position = Variant::int32(index);
    return std::make_unique<ComEntity>(Dispatch(set_.get(u"Item", {&position}).toObject(u"Item")));
}

int ComSelectionSets::Count() {
    return sets_.get(u"Count").toInt32(u"Count");
}

std::unique_ptr<SelectionSet> ComSelectionSets::Item(int index) {
    const Variant position = Variant::int32(index);
    return std::make_unique<ComSelectionSet>(Dispatch(sets_.get(u"Item", {&position}).toObject(u"Item")));
}

std::unique_ptr<SelectionSet> ComSelectionSets::Add(const UString& name) {
    const Variant setName = Variant::string(name);
    return std::make_unique<ComSelectionSet>(Dispatch(sets_.call(u"Add", {&setName}).toObject(u"Add")));
}

} // namespace qv::host::com
