// SPDX-License-Identifier: MIT
// A variant value as read from property lists: nothing, bool, integer, real, string, array or dictionary.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
  public:
    enum class Type { None, Boolean, Integer, Real, String, Vector, Map };

    Value() = default;
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(long long v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(Value o) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::None; }

    // Conversions never fail: a string that is not a number reads as 0, a number is written in
    // decimal, a container reads as empty or 0. `asInt` of a number beyond the range of int answers
    // INT_MIN or INT_MAX, whichever is nearer (a real is cut toward zero), and of NaN answers 0.
    bool asBool() const;
    int asInt() const;
    double asDouble() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& o) const;

  private:
    Type type_ = Type::None;
    bool boolean_ = false;
    long long integer_ = 0;
    double real_ = 0;
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
