// SPDX-License-Identifier: MIT
#include "engine/Value.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// A number outside the range of int reads as the nearest end of it (a real is cut toward zero
// first); a real that is not a number reads as 0. Converting such a real directly is undefined.
int clampToInt(long long v) {
    if (v < INT_MIN) return INT_MIN;
    if (v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

int clampToInt(double v) {
    // NaN has to be tested first: every ordered comparison with it is false, so it would slip past
    // both range checks and reach the cast.
    if (std::isnan(v)) return 0;
    // Both limits of a 32-bit int are exact as doubles, and the infinities are caught here too.
    // 2147483647.5 gives INT_MAX, while 2147483646.9 passes both checks and is cut to 2147483646.
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

}  // namespace

Value::Value(bool v) : type_(Type::Boolean), boolean_(v) {}
Value::Value(int v) : type_(Type::Integer), integer_(v) {}
Value::Value(long long v) : type_(Type::Integer), integer_(v) {}
Value::Value(double v) : type_(Type::Real), real_(v) {}
// A null pointer becomes an empty string, still of type String, because building a std::string
// from null is undefined.
Value::Value(const char* v) : type_(Type::String), string_(v != nullptr ? v : "") {}
Value::Value(std::string v) : type_(Type::String), string_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

// Copies are deep: each nested container is cloned through this same constructor, so changing a
// copy never touches the original.
Value::Value(const Value& o)
    : type_(o.type_), boolean_(o.boolean_), integer_(o.integer_), real_(o.real_), string_(o.string_) {
    if (o.vector_) vector_ = std::make_unique<ValueVector>(*o.vector_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

Value::Value(Value&& o) noexcept
    : type_(o.type_),
      boolean_(o.boolean_),
      integer_(o.integer_),
      real_(o.real_),
      string_(std::move(o.string_)),
      vector_(std::move(o.vector_)),
      map_(std::move(o.map_)) {
    // The moved-out pointers are now null, so the type is reset to keep the rule that a Vector or
    // Map value owns its container.
    o.type_ = Type::None;
}

// The parameter is already a separate value on entry, so assigning a value to itself, or one of
// its own nested elements to it, works: the source is copied before the old container is freed.
Value& Value::operator=(Value o) noexcept {
    type_ = o.type_;
    boolean_ = o.boolean_;
    integer_ = o.integer_;
    real_ = o.real_;
    string_ = std::move(o.string_);
    vector_ = std::move(o.vector_);
    map_ = std::move(o.map_);
    return *this;
}

Value::~Value() = default;

bool Value::asBool() const {
    switch (type_) {
        case Type::Boolean:
            return boolean_;
        case Type::Integer:
            return integer_ != 0;
        case Type::Real:
            return real_ != 0;
        case Type::String:
            // The match is exact and case-sensitive: "TRUE" and "2" are both false, although asInt
            // reads "2" as 2.
            return string_ == "true" || string_ == "1" || string_ == "yes";
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::Integer:
            return clampToInt(integer_);
        case Type::Real:
            return clampToInt(real_);
        // Parsing stops at the first character that doesn't fit: "12abc" gives 12, "3.9" gives 3
        // and "true" gives 0.
        case Type::String:
            // strtoll answers LLONG_MIN or LLONG_MAX for digits beyond its range, which clamp too.
            return clampToInt(std::strtoll(string_.c_str(), nullptr, 10));
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Boolean:
            return boolean_ ? 1 : 0;
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Real:
            return real_;
        case Type::String:
            return std::strtod(string_.c_str(), nullptr);
        default:
            return 0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Boolean:
            return boolean_ ? "true" : "false";
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Real: {
            // A stream's default precision is six significant digits: 3.14159265 becomes
            // "3.14159", 1234567.0 becomes "1.23457e+06" and 2.0 becomes "2".
            std::ostringstream out;
            out << real_;
            return out.str();
        }
        case Type::String:
            return string_;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    // The shared empty container gives other types something to return by reference; a reference
    // to a real container lasts only until this value is assigned to or destroyed.
    static const ValueVector empty;
    return vector_ ? *vector_ : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return map_ ? *map_ : empty;
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place, so Integer 1 and Real 1.0 differ.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::None:
            return true;
        case Type::Boolean:
            return boolean_ == o.boolean_;
        case Type::Integer:
            return integer_ == o.integer_;
        case Type::Real:
            return real_ == o.real_;
        case Type::String:
            return string_ == o.string_;
        case Type::Vector:
            // Compares element by element through this operator, to any depth.
            return asValueVector() == o.asValueVector();
        case Type::Map:
            return asValueMap() == o.asValueMap();
    }
    return false;
}

}  // namespace engine
