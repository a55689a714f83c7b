/*
 * Serves one drawing through the chain of application, document, selection sets and entities that
 * automation callers walk. Each step creates a new light object holding references to the same
 * drawing and picker, so the lasting state, selection sets included, lives in the drawing and is
 * shared by all of these objects. A caller enters through activeObject, which checks the program
 * id first. Selection sets are found by name at each use, and picking passes through the callback
 * the server was given.
 */
#include "standin/automation/drawing_automation.h"

#include "host/host_error.h"
#include "host/host_link.h"
#include "standin/automation/block_objects.h"
#include "standin/automation/entity_object.h"
#include "standin/automation/type_filter.h"

#include <algorithm>

namespace qv::standin {

namespace {

// Group code 0 of a pick filter selects by entity type.
constexpr std::int16_t kEntityTypeFilter = 0;

// A handle to a set by name; the members themselves are in the drawing. Two handles of one name
// see the same members, and after a deletion through either of them the other throws. If a set of
// that name is added again, an old handle works on the new one.
class SelectionSetObject : public host::SelectionSet {
public:
    SelectionSetObject(Drawing& drawing, const Picker& picker, UString name)
        : drawing_(drawing), picker_(picker), name_(std::move(name)) {}

    // The set is looked up first so that a handle to a deleted set throws instead of still giving
    // its name.
    UString Name() override {
        set();
        return name_;
    }
    // Empties the set but leaves it in the drawing, so its name stays taken until Delete.
    void Clear() override { set().members.clear(); }
    void Delete() override {
        set();
        auto& sets = drawing_.selectionSets;
        // The set() call above has thrown if the name is missing, so find_if finds an element
        // here; erasing end() would be undefined behaviour.
        sets.erase(std::find_if(sets.begin(), sets.end(), [this](const NamedSelection& s) { return s.name == name_; }));
    }
    void SelectOnScreen(const std::vector<std::int16_t>& filterTypes, const std::vector<UString>& filterData) override {
        NamedSelection& selection = set();
        // Checked before any pick, because passes() reads both lists with one index and would run
        // past the end of a shorter data list.
        if (filterTypes.size() != filterData.size())
            throw host::HostError(u"The filter types and values do not match.");
        // The predicate captures this call's locals by reference, so a picker may use it only
        // until it returns and must not store it.
        const Selectable selectable = [&](EntityId id) {
            const Entity* entity = drawing_.find(id);
            return entity && passes(*entity, filterTypes, filterData);
        };
        // A missing picker counts as a cancelled pick. An empty list is different: it is a
        // completed pick of nothing and does not throw. On cancelling, the error comes before the
        // members are touched.
        const auto picked = picker_ ? picker_(selectable) : std::nullopt;
        if (!picked)
            throw host::HostError(u"The pick was cancelled.");
        addToPick(selection.members, *picked, selectable);
    }
    int Count() override { return static_cast<int>(set().members.size()); }
    std::unique_ptr<host::Entity> Item(int index) override {
        const auto& members = set().members;
        if (index < 0 || index >= static_cast<int>(members.size()))
            throw host::HostError(u"Index out of range.");
        return std::make_unique<EntityObject>(drawing_, members[static_cast<std::size_t>(index)]);
    }

private:
    // Every condition with code 0 has to match, and conditions with other codes are ignored. With
    // types {0, 8} and data {"TEXT", "A"} only "TEXT" is tested; an empty filter lets every entity
    // through.
    bool passes(const Entity& entity, const std::vector<std::int16_t>& types, const std::vector<UString>& data) {
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i] == kEntityTypeFilter && !matchesTypeFilter(drawing_.typeName(entity), data[i]))
                return false;
        return true;
    }
    // Searches anew at each call rather than keeping a pointer, since sets can be added or deleted
    // through other handles in between.
    NamedSelection& set() {
        for (NamedSelection& s : drawing_.selectionSets)
            if (s.name == name_)
                return s;
        throw host::HostError(u"The selection set was deleted.");
    }

    Drawing& drawing_;
    // Refers to the picker held by the server, so the server has to outlive the objects it hands
    // out.
    const Picker& picker_;
    UString name_;
};

class SelectionSetsObject : public host::SelectionSets {
public:
    SelectionSetsObject(Drawing& drawing, const Picker& picker) : drawing_(drawing), picker_(picker) {}

    int Count() override { return static_cast<int>(drawing_.selectionSets.size()); }
    std::unique_ptr<host::SelectionSet> Item(int index) override {
        if (index < 0 || index >= Count())
            throw host::HostError(u"Index out of range.");
        // The index is turned into a name here, so the handle stays with its set when an earlier
        // one is deleted and the positions shift.
        return std::make_unique<SelectionSetObject>(drawing_, picker_,
                                                    drawing_.selectionSets[static_cast<std::size_t>(index)].name);
    }
    // Names are unique by exact comparison, which the lookup by name in SelectionSetObject relies
    // on: with a duplicate it would reach only the first.
    std::unique_ptr<host::SelectionSet> Add(const UString& name) override {
        for (const NamedSelection& s : drawing_.selectionSets)
            if (s.name == name)
                throw host::HostError(u"A selection set of that name exists.");
        drawing_.selectionSets.push_back({name, {}});
        return std::make_unique<SelectionSetObject>(drawing_, picker_, name);
    }

private:
    Drawing& drawing_;
    const Picker& picker_;
};

class DocumentObject : public host::Document {
public:
    DocumentObject(Drawing& drawing, const Picker& picker) : drawing_(drawing), picker_(picker) {}

    UString FullName() override { return fromUtf8(drawing_.source.path); }
    std::shared_ptr<const host::DocumentOpening> Opening() override {
        // A new token is made at each call, so two calls give different pointers for the same
        // opening; the serial is what ties them to it.
        return std::make_shared<host::OpeningToken>(host::OpeningToken::forSerial(drawing_.opening()));
    }
    std::unique_ptr<host::SelectionSets> SelectionSets() override {
        return std::make_unique<SelectionSetsObject>(drawing_, picker_);
    }
    // Entities are tried first, then attributes, which are reached through their owning reference.
    // An id that is neither throws rather than giving null.
    std::unique_ptr<host::Entity> ObjectIdToObject(host::ObjectId id) override {
        if (drawing_.find(id))
            return std::make_unique<EntityObject>(drawing_, id);
        if (drawing_.attributeOwner(id))
            return std::make_unique<AttributeObject>(drawing_, id);
        throw host::HostError(u"Invalid object id.");
    }
    // The argument is ignored: the whole drawing is regenerated whatever is passed.
    void Regen(int) override { drawing_.regen(); }
    void StartUndoMark() override { drawing_.startUndoMark(); }
    void EndUndoMark() override { drawing_.endUndoMark(); }

private:
    Drawing& drawing_;
    const Picker& picker_;
};

class ApplicationObject : public host::Application {
public:
    ApplicationObject(Drawing& drawing, const Picker& picker, host::WindowHandle window)
        : drawing_(drawing), picker_(picker), window_(window) {}

    std::unique_ptr<host::Document> ActiveDocument() override {
        return std::make_unique<DocumentObject>(drawing_, picker_);
    }
    host::WindowHandle HWND() override { return window_; }

private:
    Drawing& drawing_;
    const Picker& picker_;
    host::WindowHandle window_;
};

} // namespace

// Either returns true or throws, never false, so a caller has to handle an unknown program id as
// an error.
bool DrawingAutomationServer::hasActiveObject(const UString& progId) {
    if (progId != host::kHostProgId)
        throw host::HostError(u"Invalid class string");
    return true;
}

std::unique_ptr<host::Application> DrawingAutomationServer::activeObject(const UString& progId) {
    // Called for its exception; the result needs no test.
    hasActiveObject(progId);
    return std::make_unique<ApplicationObject>(drawing_, picker_, hostWindow_);
}

} // namespace qv::standin
