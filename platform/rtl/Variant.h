#pragma once
// A value of one of six kinds. ProdCombinado's result uses three of them: unassigned (an error
// ended the call), null (left without confirming) and a list packet (confirmed).

#include <memory>
#include <string>
#include <variant>

#pragma GCC visibility push(default)

class TDataPacket;  // platform/data/DataPacket.h; held here only by shared pointer
using TDataPacketPtr = std::shared_ptr<const TDataPacket>;

class Variant {
public:
    enum class Kind { Unassigned, Null, Text, Number, Boolean, Packet };

    Variant() = default;  // unassigned
    static Variant Null();
    Variant(std::string text);
    Variant(const char* text);
    Variant(double number);
    Variant(int number);
    Variant(bool value);
    Variant(TDataPacketPtr packet);  // a null pointer gives the null value

    Kind kind() const noexcept;
    bool IsUnassigned() const noexcept { return kind() == Kind::Unassigned; }
    bool IsNull() const noexcept { return kind() == Kind::Null; }
    bool IsPacket() const noexcept { return kind() == Kind::Packet; }

    // Conversions raise EConvertError where the kind does not convert (a packet to text, say).
    std::string AsString() const;
    double AsFloat() const;
    bool AsBoolean() const;
    const TDataPacketPtr& AsPacket() const;  // EConvertError unless IsPacket()

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<std::monostate, NullTag, std::string, double, bool, TDataPacketPtr> m_value;
};

#pragma GCC visibility pop
