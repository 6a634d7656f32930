#pragma once
#include "foundation/Fatal.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// Dictionary from byte strings to values in which every key is unique: a second
// insert of a key is a fault in the program's own configuration data.
template <typename Value>
class StringDictionary {
public:
    static constexpr int kDefaultBucketCount = 1031;

    // 0 buckets takes the default.
    StringDictionary(int bucketCount, std::string duplicateText)
        : map_(static_cast<size_t>(bucketCount > 0 ? bucketCount : kDefaultBucketCount)),
          duplicateText_(std::move(duplicateText))
    {
    }

    void Insert(std::string_view key, Value value)
    {
        if (!map_.emplace(std::string(key), value).second)
            Fatal(duplicateText_);
    }

    // The value of exactly that key (byte comparison).
    std::optional<Value> Find(std::string_view key) const
    {
        const auto it = map_.find(key);
        return it == map_.end() ? std::nullopt : std::optional<Value>(it->second);
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::unordered_map<std::string, Value, Hash, std::equal_to<>> map_;
    std::string duplicateText_;
};
