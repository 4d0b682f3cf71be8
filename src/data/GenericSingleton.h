#pragma once
#include "data/Singleton.h"

// The same single scene instance as Singleton, under the name the managers
// derive from: one per scene, found or created on first use, forgotten at quit.
template <class T>
class GenericSingleton : public Singleton<T> {};
