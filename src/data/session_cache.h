// What the layers above keep for one data-set session (the balance load's prepared statements and
// total names, say): one object per type, made on first use, released newest first when the
// session forgets its caches -- always before its connections close, since a kept statement must
// not outlive its attachment.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace karuneo::data {

class TSessionCache {
public:
    TSessionCache() = default;
    TSessionCache(const TSessionCache&) = delete;
    TSessionCache& operator=(const TSessionCache&) = delete;
    ~TSessionCache() { Clear(); }

    // The object of type T, made by `make` (returning std::unique_ptr<T>) when there is none.
    template <typename T, typename Make>
    T& Get(Make make) {
        if (T* found = Find<T>()) return *found;
        std::unique_ptr<T> made = make();
        T& ref = *made;
        items_.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(made))});
        return ref;
    }

    template <typename T>
    T* Find() const {
        for (const auto& [type, item] : items_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(item.get());
        return nullptr;
    }

    // Releases the object of type T, if any.
    template <typename T>
    void Drop() {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (it->first == std::type_index(typeid(T))) {
                items_.erase(it);
                return;
            }
        }
    }

    // Releases everything, newest first.
    void Clear() {
        while (!items_.empty()) items_.pop_back();
    }

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> items_;
};

}  // namespace karuneo::data
