#pragma once

#include <gtest/gtest.h>

#include "state/common_mgr.h"
#include "state/common_mgr_wiring.h"
#include "platform/memory_key_value_store.h"

namespace casino::test {

// A fresh player state store over an in-memory key-value store for every case.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CommonMgr::Destroy();
        CommonMgrWiring wiring;
        wiring.m_keyValueStore = &m_keyValues;
        CommonMgr::Wire(std::move(wiring));
    }
    void TearDown() override {
        CommonMgr::Destroy();
        CommonMgr::Wire({});
    }

    CommonMgr& Store() { return CommonMgr::Instance(); }

    MemoryKeyValueStore m_keyValues;
};

} // namespace casino::test
