// The remembered cast behind component searches must answer exactly as dynamic_cast does, for
// every dynamic type, on the first cast from a type and on every one after it.
#include "engine/scene/CachedCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// A second base, so that the cast to it lands away from the start of the object.
class CachedCastProbe {
public:
    virtual ~CachedCastProbe() = default;
    int probe = 7;
};

class CachedCastPlain : public Component {};
class CachedCastDerived : public CachedCastPlain {};
class CachedCastWithProbe : public Component, public CachedCastProbe {
public:
    int own = 3;
};
class CachedCastProbeFirst : public CachedCastProbe, public CachedCastPlain {};

std::vector<std::unique_ptr<Component>> OneOfEach() {
    std::vector<std::unique_ptr<Component>> all;
    all.push_back(std::make_unique<CachedCastPlain>());
    all.push_back(std::make_unique<CachedCastDerived>());
    all.push_back(std::make_unique<CachedCastWithProbe>());
    all.push_back(std::make_unique<CachedCastProbeFirst>());
    return all;
}

template <class T>
void ExpectSameAsDynamicCast(const std::vector<std::unique_ptr<Component>>& components, const std::string& target) {
    // Three rounds: the first fills the table, the others read it back.
    for (int round = 0; round < 3; ++round)
        for (const auto& component : components)
            EXPECT_EQ(detail::CachedCast<T>(component.get()), dynamic_cast<T*>(component.get()))
                << "to " << target << ", round " << round << ", from " << typeid(*component).name();
}

TEST(CachedCastTest, AnswersAsDynamicCastForEveryTarget) {
    const auto components = OneOfEach();
    ExpectSameAsDynamicCast<CachedCastPlain>(components, "a base");
    ExpectSameAsDynamicCast<CachedCastDerived>(components, "a derived type");
    ExpectSameAsDynamicCast<CachedCastWithProbe>(components, "a type with two bases");
    ExpectSameAsDynamicCast<CachedCastProbe>(components, "a second base");
    ExpectSameAsDynamicCast<const CachedCastProbe>(components, "a const second base");
    ExpectSameAsDynamicCast<Component>(components, "Component itself");
}

TEST(CachedCastTest, ACastFromAnotherObjectOfTheSameTypeLandsInThatObject) {
    CachedCastWithProbe first;
    CachedCastWithProbe second;
    second.probe = 11;
    ASSERT_EQ(detail::CachedCast<CachedCastProbe>(static_cast<Component*>(&first))->probe, 7);
    CachedCastProbe* cast = detail::CachedCast<CachedCastProbe>(static_cast<Component*>(&second));
    EXPECT_EQ(cast, static_cast<CachedCastProbe*>(&second));
    EXPECT_EQ(cast->probe, 11);
    EXPECT_EQ(detail::CachedCast<CachedCastProbe>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine
