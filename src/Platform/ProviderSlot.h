#pragma once

#include <atomic>
#include <memory>

namespace Platform {

// The installed instance of one platform interface, shared by threads; while none is
// installed, the fallback's is handed out, never a null pointer.
template <typename Interface>
class ProviderSlot {
public:
    using Fallback = std::shared_ptr<Interface> (*)();
    explicit ProviderSlot(Fallback fallback) : fallback_(fallback) {}

    std::shared_ptr<Interface> get() const {
        auto current = current_.load();
        return current ? current : fallback_();
    }
    void set(std::shared_ptr<Interface> provider) { current_.store(std::move(provider)); }

private:
    Fallback fallback_;
    std::atomic<std::shared_ptr<Interface>> current_;
};

}  // namespace Platform
