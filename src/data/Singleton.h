#pragma once
#include <typeinfo>

#include "data/SceneInstance.h"
#include "platform/core/ClassStateRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Single scene instance of the derived component T. Not kept across scene
// loads: each scene finds or creates its own.
template <class T>
class Singleton : public eng::Component {
public:
    static T* Instance() {
        // The known instance is class-wide state: registered for resets on first use.
        [[maybe_unused]] static const bool registered =
            eng::ClassStateRegistry::add(fullTypeName(typeid(T)), &Singleton::ResetStatics);
        return findOrCreateSceneInstance<T>(_instance);
    }
    static void ResetStatics() { _instance.reset(); }

    // The quit hook: forget the known instance.
    void onQuit() override { _instance.reset(); }

private:
    inline static eng::Ref<T> _instance;
};
