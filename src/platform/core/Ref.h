#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

// Base of everything a weak handle can point at. The life token dies when the
// object is destroyed, so every handle to it tests false from then on.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool alive() const { return life_ != nullptr; }
    std::weak_ptr<char> lifeToken() const { return life_; }

private:
    friend class World;
    void endLife() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

// Weak handle to an engine object (game object or component). Empty or
// destroyed both test false; get() returns nullptr for either.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->lifeToken();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Identity comparison; two dead handles to the same object still compare equal.
    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(ptr_) == static_cast<const void*>(o.rawPointer()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    // Both handles were made for the same object (or both are empty), alive or
    // not; reads neither the object nor its life token.
    template <class U>
    bool sameTarget(const Ref<U>& o) const {
        return static_cast<const void*>(ptr_) == static_cast<const void*>(o.ptr_) && !life_.owner_before(o.life_) &&
               !o.life_.owner_before(life_);
    }

    // The pointer as stored, alive or not; for identity only, never dereference.
    T* rawPointer() const { return ptr_; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

} // namespace eng
