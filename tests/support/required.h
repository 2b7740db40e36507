#pragma once

// Looking things up in a test: a fixture that does not find the object or component it
// needs fails the test with its name and stops the test there, rather than crashing on a
// null pointer (and an optimised build does not warn of one).

#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace casino::test {

class MissingInTest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T>
T& Required(T* found, std::string_view what) {
    if (found == nullptr) {
        ADD_FAILURE() << what << " is missing";
        throw MissingInTest(std::string(what) + " is missing");
    }
    return *found;
}

// The object at `path` in the loaded scenes (as Engine::FindObject finds it).
inline GameObject& RequiredObject(const Engine& engine, std::string_view path) {
    return Required(engine.FindObject(path), "the object \"" + std::string(path) + "\"");
}

// The component T of the object at `path`.
template <typename T>
T& RequiredComponent(const Engine& engine, std::string_view path) {
    return Required(RequiredObject(engine, path).GetComponent<T>(),
                    "the component on \"" + std::string(path) + "\"");
}

} // namespace casino::test
