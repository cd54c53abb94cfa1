// What a reward collection collects (only cash flows exist) and the two steps of the
// level reward's collection that UIManager::CashCollection takes.
#pragma once

#include "platform/core/EnumTraits.h"

// clang-format off
#define CAPELINE_COLLECTION_TYPES(X, T) \
  X(T, Cash, 0) X(T, Stars, 1)
// clang-format on
CAPELINE_ENUM(CollectionType, CAPELINE_COLLECTION_TYPES)

// clang-format off
#define CAPELINE_LEVELUP_CASH_COLLECTION_ACTIONS(X, T) \
  X(T, Start, 0) X(T, Collected, 1)
// clang-format on
CAPELINE_ENUM(LevelupCashCollectionAction, CAPELINE_LEVELUP_CASH_COLLECTION_ACTIONS)
