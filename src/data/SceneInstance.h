#pragma once
#include <string>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The readable, namespace-qualified name of a type ("MainManager").
std::string fullTypeName(const std::type_info& type);

// The scene instance of component class T, as the single-instance bases find
// it: the known one while it lives; else the first active T in the loaded
// scenes; else a new T on the scene object named after T (created when there
// is none).
template <class T>
T* findOrCreateSceneInstance(eng::Ref<T>& known) {
    if (known) return known.get();
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return nullptr;
    known = engine->template findObjectOfType<T>();
    if (!known) {
        const std::string name = fullTypeName(typeid(T));
        eng::GameObject* holder = engine->find(name);
        if (!holder) holder = &engine->createObject(name);
        known = &holder->template addComponent<T>();
    }
    return known.get();
}
