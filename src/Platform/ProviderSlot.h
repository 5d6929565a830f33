#pragma once

#include <QtGlobal>
#include <atomic>
#include <memory>

namespace Platform {

// The installed instance of one platform interface, shared by threads. While none is
// installed, a slot with a fallback hands out the fallback's instance. A slot without one
// belongs to an interface whose backend the program chooses and installs at start; reading it
// before then is a programming error that ends the process, never a null pointer.
template <typename Interface>
class ProviderSlot {
public:
    using Fallback = std::shared_ptr<Interface> (*)();
    explicit ProviderSlot(Fallback fallback) : fallback_(fallback) {}
    // `name` says in the error what was missing: "accessibility provider".
    explicit ProviderSlot(const char* name) : name_(name) {}

    std::shared_ptr<Interface> get() const {
        if (auto current = current_.load()) return current;
        if (fallback_) return fallback_();
        qFatal("No %s is installed: the program installs one at start", name_);
    }
    void set(std::shared_ptr<Interface> provider) { current_.store(std::move(provider)); }

private:
    Fallback fallback_ = nullptr;
    const char* name_ = nullptr;
    std::atomic<std::shared_ptr<Interface>> current_;
};

}  // namespace Platform
