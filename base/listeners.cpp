/*
 * Callbacks sit in a map shared with their handles; ids only grow, so walking the map follows the
 * order of adding.
 */
#include "base/listeners.h"

#include <utility>

namespace qv {

Subscription::Subscription(Subscription&& other) noexcept : registry_(std::move(other.registry_)), id_(other.id_) {
    other.registry_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Otherwise the listener held so far would stay registered with no handle to remove it.
        reset();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        other.registry_.reset();
    }
    return *this;
}

void Subscription::reset() {
    if (const auto registry = registry_.lock())
        registry->erase(id_);
    registry_.reset();
}

Subscription Listeners::add(std::function<void()> listener) {
    const std::size_t id = nextId_++;
    registry_->emplace(id, std::move(listener));
    return Subscription(registry_, id);
}

void Listeners::notify() const {
    // A listener may remove itself or another one, or add one, while the round runs.
    std::vector<std::size_t> ids;
    ids.reserve(registry_->size());
    for (const auto& entry : *registry_)
        ids.push_back(entry.first);
    // Keeps the map alive if a listener destroys the Listeners object.
    const auto keepAlive = registry_;
    for (const std::size_t id : ids) {
        const auto found = keepAlive->find(id);
        if (found == keepAlive->end())
            continue;
        // A copy, since a listener erasing its own entry would destroy the function while it runs.
        const std::function<void()> listener = found->second;
        listener();
    }
}

} // namespace qv
