// Whether scenes can attach a game component by its type name and reach its designer fields and
// its handlers by name, the way scene files and event listeners name them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "src/assets/TypeRegistry.h"

namespace vexmoor::testsupport {

inline void ExpectSceneComponent(const char* type, const std::vector<const char*>& fields,
                                 const std::vector<const char*>& methods) {
    SCOPED_TRACE(type);
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(type);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, engine::TypeKind::Component);
    EXPECT_TRUE(static_cast<bool>(info->createComponent));
    for (const char* field : fields) EXPECT_NE(info->FindField(field), nullptr) << field;
    for (const char* method : methods) EXPECT_NE(info->FindMethod(method), nullptr) << method;
}

}  // namespace vexmoor::testsupport
