#include "platform/ado/ConnectionString.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"

namespace {

struct ParseCase {
    const char* text;
    const char* provider;
    const char* dataSource;
    const char* host;
    const char* catalog;
    const char* user;
    const char* password;
};

class ConnectionStringParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionStringParse, readsEachKnownKey) {
    const ParseCase& c = GetParam();
    const TConnectionString parsed = ParseConnectionString(c.text);
    EXPECT_EQ(parsed.Provider(), c.provider);
    EXPECT_EQ(parsed.DataSource(), c.dataSource);
    EXPECT_EQ(parsed.Host(), c.host);
    EXPECT_EQ(parsed.InitialCatalog(), c.catalog);
    EXPECT_EQ(parsed.UserId(), c.user);
    EXPECT_EQ(parsed.Password(), c.password);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringParse,
    testing::Values(
        ParseCase{"Provider=SQLite;Data Source=/tmp/pos.db", "SQLite", "/tmp/pos.db", "", "", "", ""},
        // keys in any case, blanks around keys and values, empty pairs and a trailing ';'
        ParseCase{" provider = PostgreSQL ;; HOST=db.local ; initial catalog=loja;USER ID = tav; password = s3 ;",
                  "PostgreSQL", "", "db.local", "loja", "tav", "s3"},
        // a quoted value holds ';' and '=', and a doubled quote stands for one
        ParseCase{"Password=\"a;b=\"\"c\"\"\";User ID=x", "", "", "", "", "x", "a;b=\"c\""},
        ParseCase{"Password = 'it''s; fine' ; Provider=PostgreSQL", "PostgreSQL", "", "", "", "", "it's; fine"},
        // blanks inside a quoted value are kept; unquoted, '=' belongs to the value
        ParseCase{"Password=' padded ';Data Source=a=b", "", "a=b", "", "", "", " padded "},
        // the other quote character is an ordinary character inside a quoted value
        ParseCase{"Data Source=\"it's.db\"", "", "it's.db", "", "", "", ""},
        // keys this system does not use are kept and ignored
        ParseCase{"Persist Security Info=False;Provider=MSDAORA.1;Data Source=ORCL", "MSDAORA.1", "ORCL", "", "", "",
                  ""},
        // an empty value is a value
        ParseCase{"Provider=SQLite;Password=", "SQLite", "", "", "", "", ""}));

TEST(ConnectionString, keepsEveryPairInOrderAsWritten) {
    const TConnectionString parsed = ParseConnectionString("b=1; A = 2 ;Extended Properties='x;y'");
    ASSERT_EQ(parsed.properties.size(), 3u);
    EXPECT_EQ(parsed.properties[1], (std::pair<std::string, std::string>{"A", "2"}));
    EXPECT_EQ(parsed.Value("extended properties"), "x;y");
    EXPECT_TRUE(parsed.Has("a"));
    EXPECT_FALSE(parsed.Has("Port"));
    EXPECT_EQ(parsed.Value("Port"), "");
}

struct FaultCase {
    const char* text;
    const char* message;
};

class ConnectionStringFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ConnectionStringFault, saysWhatIsWrongWithoutRepeatingAValue) {
    const FaultCase& c = GetParam();
    try {
        ParseConnectionString(c.text);
        FAIL() << "accepted: " << c.text;
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_EQ(error.Message().find("s3cr3t"), std::string::npos) << error.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringFault,
    testing::Values(
        FaultCase{"", "The connection string is empty"}, FaultCase{" ; ;\t", "The connection string is empty"},
        FaultCase{"s3cr3t", "The connection string is malformed at character 1: expected 'Key=Value'"},
        FaultCase{"Provider=SQLite;s3cr3t;Data Source=x",
                  "The connection string is malformed at character 17: expected 'Key=Value'"},
        FaultCase{"Provider=SQLite; =s3cr3t",
                  "The connection string is malformed at character 18: a value without a key"},
        FaultCase{"Password=\"s3cr3t",
                  "The connection string is malformed at character 10: the quoted value of "
                  "'Password' is not closed"},
        FaultCase{"Password='s3cr3t''",
                  "The connection string is malformed at character 10: the quoted value of "
                  "'Password' is not closed"},
        FaultCase{"Password='s3' cr3t;Provider=SQLite",
                  "The connection string is malformed at character 15: text "
                  "after the closing quote of the value of 'Password'"},
        FaultCase{"Password=s3cr3t;User ID=x;password=s3cr3t",
                  "The connection string is malformed at character 27: the key 'password' is given more than once"}));

TEST(ConnectionString, portIsANumberFromOneTo65535) {
    EXPECT_EQ(ParseConnectionString("Port=5432").Port(), 5432);
    EXPECT_EQ(ParseConnectionString("Port=0000005432").Port(), 5432) << "leading zeros";
    EXPECT_EQ(ParseConnectionString("Host=h").Port(), 0);
    for (const char* bad : {"Port=0", "Port=00000", "Port=65536", "Port=54x", "Port=-1", "Port=+5432", "Port=54 32",
                            "Port=99999999999999999999", "Port=0000099999999999"}) {
        EXPECT_THROW(ParseConnectionString(bad).Port(), EDatabaseError) << bad;
    }
}

TEST(ConnectionString, commandTimeoutIsSecondsFromOneTo3600AndFiveByDefault) {
    EXPECT_EQ(ParseConnectionString("Host=h").CommandTimeout(), 5);
    EXPECT_EQ(ParseConnectionString("command timeout=30").CommandTimeout(), 30);
    // Leading zeros, however many, are no part of the number.
    EXPECT_EQ(ParseConnectionString("Command Timeout=000000000001").CommandTimeout(), 1);
    EXPECT_EQ(ParseConnectionString("Command Timeout=" + std::string(200, '0') + "3600").CommandTimeout(), 3600);
    for (const char* bad : {"Command Timeout=0", "Command Timeout=000000000000", "Command Timeout=3601",
                            "Command Timeout=5s", "Command Timeout=-5", "Command Timeout=0x10",
                            // more than nine digits besides the zeros: out of range, never added up
                            "Command Timeout=4294967297", "Command Timeout=0001000000000"}) {
        EXPECT_THROW(ParseConnectionString(bad).CommandTimeout(), EDatabaseError) << bad;
    }
}

TEST(RedactSecret, masksEveryOccurrenceAndNothingElse) {
    EXPECT_EQ(RedactSecret("user pw, again pw.", "pw"), "user ****, again ****.");
    EXPECT_EQ(RedactSecret("nothing to hide", ""), "nothing to hide");
    EXPECT_EQ(RedactSecret("aaaa", "aa"), "********");
}

}  // namespace
