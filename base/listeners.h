#pragma once
// Several views may watch one model, and a view that goes away must stop being told: each listener is held by
// the Subscription its registration returns, and dropping that handle removes it.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qv {

class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    // Removes the listener now; a later notification no longer reaches it.
    void reset();

private:
    friend class Listeners;
    using Registry = std::map<std::size_t, std::function<void()>>;
    Subscription(std::weak_ptr<Registry> registry, std::size_t id) : registry_(std::move(registry)), id_(id) {}

    // Weak, so a handle that outlives its model removes nothing and touches nothing.
    std::weak_ptr<Registry> registry_;
    std::size_t id_ = 0;
};

class Listeners {
public:
    Listeners() = default;
    // A copy would share the registry, and a handle would then remove the listener from both.
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    [[nodiscard]] Subscription add(std::function<void()> listener);
    // In the order they were added. A listener removed by an earlier one during the same round is not called.
    void notify() const;
    bool empty() const { return registry_->empty(); }

private:
    std::shared_ptr<Subscription::Registry> registry_ = std::make_shared<Subscription::Registry>();
    std::size_t nextId_ = 0;
};

} // namespace qv
