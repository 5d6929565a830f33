#pragma once

#include <QObject>
#include <functional>

#include "Platform/Defaults/Defaults.h"

namespace Wexo {

// A defaults key seen from a view: read and write it, and keep a widget (any QObject) in step
// with it. The widget is told the current value at once and again after every change of the
// stored value, whether this process or another one sharing the suite (trevalk-shortcuts)
// wrote it; it stops being told when it is destroyed.
template <class T>
class DefaultsProperty {
public:
    explicit DefaultsProperty(const Platform::DefaultsKey<T>& key,
                              Platform::Defaults& suite = Platform::Defaults::standard())
        : key_(key), suite_(&suite) {}

    T get() const { return suite_->get(key_); }
    void set(const T& value) const { suite_->set(key_, value); }
    const Platform::DefaultsKey<T>& key() const { return key_; }

    QMetaObject::Connection bind(QObject* context, std::function<void(const T&)> apply) const {
        apply(get());
        return QObject::connect(
            suite_, &Platform::Defaults::valueChanged, context,
            [key = key_, suite = suite_, apply = std::move(apply)](const QString& name) {
                if (name == key.name) apply(suite->get(key));
            });
    }

private:
    Platform::DefaultsKey<T> key_;
    Platform::Defaults* suite_;
};

}  // namespace Wexo
