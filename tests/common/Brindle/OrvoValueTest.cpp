// The text-backed value wrapper and its type converter.
#include <gtest/gtest.h>

#include <any>

#include "common/Brindle/OrvoValue.h"
#include "common/Brindle/OrvoValueTypeConverter.h"
#include "common/Brindle/ParseError.h"

using Brindle::OrvoValue;
using Brindle::OrvoValueTypeConverter;
using Brindle::ParseError;
using engine::Vec3;

TEST(BrindleOrvoValue, StoresEachTypeAsItsTextAndReadsItBack) {
    OrvoValue s = std::string("cat;dog");
    EXPECT_EQ(s.ToString(), "cat;dog");
    std::string back = s;
    EXPECT_EQ(back, "cat;dog");

    // Three decimals are kept, so precision is lost when the value is stored, not when it is read:
    // 2/3 becomes "0.667" and reads back as 0.667f. Short values are padded, as 1.5 to "1.500".
    OrvoValue f = 2.f / 3.f;
    EXPECT_EQ(f.Value, "0.667");
    float fb = f;
    EXPECT_FLOAT_EQ(fb, 0.667f);
    EXPECT_EQ(OrvoValue(1.5f).Value, "1.500");
    EXPECT_EQ(OrvoValue(-0.25f).Value, "-0.250");

    OrvoValue d = 1234.56789;
    EXPECT_EQ(d.Value, "1234.568");
    double db = d;
    EXPECT_DOUBLE_EQ(db, 1234.568);

    OrvoValue i = -42;
    EXPECT_EQ(i.Value, "-42");
    int ib = i;
    EXPECT_EQ(ib, -42);

    // Inside vectors and float lists the numbers are written short, without the three fixed
    // decimals a lone float gets: 1.5f is "1.5" here but "1.500" above.
    OrvoValue v = Vec3{1.5f, -2, 0.1f};
    EXPECT_EQ(v.Value, "1.5;-2;0.1");
    Vec3 vb = v;
    EXPECT_EQ(vb, (Vec3{1.5f, -2, 0.1f}));

    OrvoValue lf = std::vector<float>{0.5f, 3};
    EXPECT_EQ(lf.Value, "0.5;3");
    std::vector<float> lfb = lf;
    EXPECT_EQ(lfb, (std::vector<float>{0.5f, 3}));

    // The empty last string shows only as a trailing separator, so the split has to keep empty
    // parts to give back three entries and not two.
    OrvoValue ls = std::vector<std::string>{"a", "b c", ""};
    EXPECT_EQ(ls.Value, "a;b c;");
    std::vector<std::string> lsb = ls;
    EXPECT_EQ(lsb, (std::vector<std::string>{"a", "b c", ""}));
}

// The -1 entries go when the list is read, not when it is stored: the text still holds "-1;2".
// Code that needs positions to line up can't rely on an int list surviving the round trip.
TEST(BrindleOrvoValue, IntListsDropMinusOneOnTheWayBack) {
    OrvoValue v = std::vector<int>{-1, 2};
    EXPECT_EQ(v.Value, "-1;2");
    std::vector<int> back = v;
    EXPECT_EQ(back, std::vector<int>{2});
    // An empty list reads back as an empty list, while empty text read as a float throws, as the
    // next test shows.
    EXPECT_EQ(OrvoValue(std::vector<int>{}).ToListInt(), std::vector<int>{});
    EXPECT_EQ(OrvoValue("4;-1;-1;0").ToListInt(), (std::vector<int>{4, 0}));
}

// Wrapping takes the text as it is; the error comes from the To... call that can't parse it.
TEST(BrindleOrvoValue, TextOfTheWrongKindThrowsParseError) {
    EXPECT_THROW((void)OrvoValue("abc").ToInt(), ParseError);
    EXPECT_THROW((void)OrvoValue("2.500").ToInt(), ParseError) << "a stored float is not an int";
    EXPECT_THROW((void)OrvoValue("").ToFloat(), ParseError);
    // Fewer than three parts is an error, and so is one bad part among three.
    EXPECT_THROW((void)OrvoValue("1;2").ToVector3(), ParseError);
    EXPECT_THROW((void)OrvoValue("1;x;3").ToVector3(), ParseError);
    EXPECT_EQ(OrvoValue("1;2;3;4").ToVector3(), (Vec3{1, 2, 3})) << "extra parts are ignored";
    EXPECT_FLOAT_EQ(OrvoValue(" 7 ").ToFloat(), 7);
}

TEST(BrindleOrvoValueTypeConverter, AcceptsStringsAndTheWrappedTypesOnly) {
    OrvoValueTypeConverter conv;
    const std::type_index accepted[] = {
        typeid(OrvoValue), typeid(std::string), typeid(float), typeid(double), typeid(int),
        typeid(Vec3), typeid(std::vector<float>), typeid(std::vector<int>), typeid(std::vector<std::string>),
    };
    for (auto t : accepted) {
        EXPECT_TRUE(conv.CanConvertFrom(t)) << t.name();
        EXPECT_TRUE(conv.CanConvertTo(t)) << t.name();
    }
    EXPECT_TRUE(conv.CanConvertFrom(typeid(const char*)));
    EXPECT_FALSE(conv.CanConvertTo(typeid(const char*))) << "would point into a temporary";
    // Types are matched exactly, with no widening: long is refused although int is accepted, and a
    // list of doubles although a list of floats is.
    for (auto t : {std::type_index(typeid(long)), std::type_index(typeid(bool)), std::type_index(typeid(std::vector<double>))}) {
        EXPECT_FALSE(conv.CanConvertFrom(t)) << t.name();
        EXPECT_FALSE(conv.CanConvertTo(t)) << t.name();
    }
}

TEST(BrindleOrvoValueTypeConverter, ConvertsAcceptedValuesAndRefusesTheRest) {
    OrvoValueTypeConverter conv;
    EXPECT_EQ(conv.ConvertFrom(std::any(1.5f)), OrvoValue("1.500"));
    EXPECT_EQ(conv.ConvertFrom(std::any(std::vector<int>{1, 2})), OrvoValue("1;2"));
    EXPECT_EQ(conv.ConvertFrom(std::any(static_cast<const char*>("hi"))), OrvoValue("hi"));
    // A refused type and an empty any give the same answer, nullopt.
    EXPECT_EQ(conv.ConvertFrom(std::any(7L)), std::nullopt);
    EXPECT_EQ(conv.ConvertFrom(std::any()), std::nullopt);

    std::any v = conv.ConvertTo(OrvoValue("1;2;3"), typeid(Vec3));
    // The any has to hold exactly the requested type, since any_cast by value throws on another
    // one; hence the fatal check first.
    ASSERT_EQ(v.type(), typeid(Vec3));
    EXPECT_EQ(std::any_cast<Vec3>(v), (Vec3{1, 2, 3}));
    std::any n = conv.ConvertTo(OrvoValue("12"), typeid(int));
    ASSERT_EQ(n.type(), typeid(int));
    EXPECT_EQ(std::any_cast<int>(n), 12);
    // ToInt would throw on this text, but here both bad text and an unsupported target type come
    // back as an empty any.
    EXPECT_FALSE(conv.ConvertTo(OrvoValue("twelve"), typeid(int)).has_value()) << "bad text: nothing, no throw";
    EXPECT_FALSE(conv.ConvertTo(OrvoValue("12"), typeid(long)).has_value());
}
