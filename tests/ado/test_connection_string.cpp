/*
 * Checks how a connection string is split into key and value pairs, and how the accessors of the
 * resulting TConnectionString read servers, ports, timeouts and session kinds out of them. Faults
 * in the splitting come straight from ParseConnectionString as EDatabaseError, while a malformed
 * server list passes the parse and is reported once Servers() is called. Larger groups of cases
 * are tables run through parameterized suites, one test per row; the others are plain tests. Each
 * test parses its own strings, so no state or order ties them together. Messages are compared in
 * full, because they must locate a fault without quoting what was typed as a value.
 */
#include "platform/ado/ConnectionString.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"

namespace {

// One row: the text to parse, then what each accessor must return. A key that the text leaves out
// is expected as "", the same as a key with an empty value; Has() is what tells whether a key is
// there.
struct ParseCase {
    const char* text;
    const char* provider;
    const char* dataSource;
    const char* host;
    const char* catalog;
    const char* user;
    const char* password;
};

// Empty because the cases share no set-up. It still needs a type of its own: the class name is
// what ties a table of cases to its TEST_P body.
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

// Without the C++ escapes the third row reads Password="a;b=""c""";User ID=x. Of the three quotes
// in a row near the end, the first two stand for one quote character and the third closes the
// value, which gives a;b="c".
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
    // Asserted rather than expected, since the next line indexes the list and must not run on a
    // shorter one. Three pairs also show that the ';' inside 'x;y' does not split.
    ASSERT_EQ(parsed.properties.size(), 3u);
    // The outer parentheses keep the macro from taking the commas in the template arguments and
    // braces as separators of its own arguments. The key is stored as the capital A that was
    // written, without the blanks around it.
    EXPECT_EQ(parsed.properties[1], (std::pair<std::string, std::string>{"A", "2"}));
    // Lookup ignores case although the stored key keeps its spelling.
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

// Only the parse is called, so these faults must be found before any accessor is used. An
// exception of another type is not caught here and fails the test.
TEST_P(ConnectionStringFault, saysWhatIsWrongWithoutRepeatingAValue) {
    const FaultCase& c = GetParam();
    try {
        ParseConnectionString(c.text);
        FAIL() << "accepted: " << c.text;
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), c.message);
        // The comparison above already fixes the whole text; this one also fails if an expected
        // message in the table itself contains the sample password.
        EXPECT_EQ(error.Message().find("s3cr3t"), std::string::npos) << error.Message();
    }
}

// Characters are counted from 1. "Provider=SQLite;" takes 16, so the stray text after it starts at
// 17, and with a blank before the '=' the fault is at 18. An unclosed value is reported at its
// opening quote (10, after "Password="), and in 's3cr3t'' the last two quotes stand for one
// character, so nothing closes it. A repeated key is reported at its second appearance and in that
// spelling, though keys match in any case.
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
    // 0 means that no port was given. It cannot be confused with a written port, because "Port=0"
    // is refused below.
    EXPECT_EQ(ParseConnectionString("Host=h").Port(), 0);
    // The value must be digits throughout: signs, letters and inner blanks are refused, as is
    // 65536, one past the top. The value of twenty nines is too large even for 64 bits, so it must
    // be refused rather than wrapped into range.
    for (const char* bad : {"Port=0", "Port=00000", "Port=65536", "Port=54x", "Port=-1", "Port=+5432", "Port=54 32",
                            "Port=99999999999999999999", "Port=0000099999999999"}) {
        EXPECT_THROW(ParseConnectionString(bad).Port(), EDatabaseError) << bad;
    }
}

TEST(ConnectionString, commandTimeoutIsSecondsFromOneTo3600AndFiveByDefault) {
    // Unlike the port and the connect timeout, a missing command timeout yields a usable value,
    // not 0.
    EXPECT_EQ(ParseConnectionString("Host=h").CommandTimeout(), 5);
    EXPECT_EQ(ParseConnectionString("command timeout=30").CommandTimeout(), 30);
    // Leading zeros, however many, are no part of the number.
    EXPECT_EQ(ParseConnectionString("Command Timeout=000000000001").CommandTimeout(), 1);
    // 3600 is the largest value allowed; 3601 is refused below.
    EXPECT_EQ(ParseConnectionString("Command Timeout=" + std::string(200, '0') + "3600").CommandTimeout(), 3600);
    // 4294967297 is 2^32 + 1: in 32-bit arithmetic it would wrap to 1 and pass as a valid timeout.
    // 0001000000000 has ten digits once its zeros are dropped.
    for (const char* bad : {"Command Timeout=0", "Command Timeout=000000000000", "Command Timeout=3601",
                            "Command Timeout=5s", "Command Timeout=-5", "Command Timeout=0x10",
                            // more than nine digits besides the zeros: out of range, never added up
                            "Command Timeout=4294967297", "Command Timeout=0001000000000"}) {
        EXPECT_THROW(ParseConnectionString(bad).CommandTimeout(), EDatabaseError) << bad;
    }
}

// The mask is four asterisks whatever the length of the secret, so it does not give the length
// away. An empty secret leaves the text as it is. Matches do not overlap: "aaaa" holds "aa" twice,
// giving eight asterisks, not three times.
TEST(RedactSecret, masksEveryOccurrenceAndNothingElse) {
    EXPECT_EQ(RedactSecret("user pw, again pw.", "pw"), "user ****, again ****.");
    EXPECT_EQ(RedactSecret("nothing to hide", ""), "nothing to hide");
    EXPECT_EQ(RedactSecret("aaaa", "aa"), "********");
}

}  // namespace

namespace {

// Servers are expected in the order written, each as address and port, with port 0 where none was
// given. The vectors are compared whole, so a missing, extra or reordered server fails.
struct ServersCase {
    const char* text;
    std::vector<TServerAddress> servers;
};

class ConnectionStringServers : public testing::TestWithParam<ServersCase> {};

TEST_P(ConnectionStringServers, listsEachServerWithItsPort) {
    EXPECT_EQ(ParseConnectionString(GetParam().text).Servers(), GetParam().servers);
}

// A port inside Host wins over the Port key: "a:6000,b" with Port=5432 gives a 6000 and b 5432.
// Without a Host there is still one server, with an empty address, which takes the Port. In the
// bare "::1" the colons belong to the address, so its port can only come from Port.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringServers,
    testing::Values(ServersCase{"Host=db", {{"db", 0}}}, ServersCase{"Port=5433", {{"", 5433}}},
                    ServersCase{"Provider=PostgreSQL", {{"", 0}}},
                    // one port for all, one each, or each in Host; blanks around the items
                    ServersCase{"Host=a, b ;Port=5432", {{"a", 5432}, {"b", 5432}}},
                    ServersCase{"Host=a,b;Port=5432, 5433", {{"a", 5432}, {"b", 5433}}},
                    ServersCase{"Host=a:5432,b:05433", {{"a", 5432}, {"b", 5433}}},
                    // Port is the port of the servers that give none of their own
                    ServersCase{"Host=a:6000,b;Port=5432", {{"a", 6000}, {"b", 5432}}},
                    ServersCase{"Host=a:6000,b", {{"a", 6000}, {"b", 0}}},
                    // IPv6 addresses: in brackets with a port, or bare without one; a socket folder
                    ServersCase{"Host=[::1]:5433,[fe80::1]", {{"::1", 5433}, {"fe80::1", 0}}},
                    ServersCase{"Host=::1;Port=5433", {{"::1", 5433}}},
                    ServersCase{"Host=/var/run/postgresql,10.0.0.2:5432",
                                {{"/var/run/postgresql", 0}, {"10.0.0.2", 5432}}}));

struct ServersFault {
    const char* text;
    const char* message;
};

class ConnectionStringServersFault : public testing::TestWithParam<ServersFault> {};

TEST_P(ConnectionStringServersFault, saysWhatIsWrongWithoutRepeatingAValue) {
    try {
        ParseConnectionString(GetParam().text).Servers();
        FAIL() << "accepted: " << GetParam().text;
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
    }
}

// Servers and ports are counted from 1, and the wording tells the source: "port of server 2" was
// written in Host, "port 2" is an item of the Port list. A missing Host counts as one server,
// hence "2 ports for 1 servers". In the last row the counts agree, but a list in Port may not be
// combined with a port in Host; a single Port may.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringServersFault,
    testing::Values(
        ServersFault{"Host=a,,b", "The Host of the connection string names an empty server"},
        ServersFault{"Host=a,", "The Host of the connection string names an empty server"},
        ServersFault{"Host=:5432", "The Host of the connection string names an empty server"},
        ServersFault{"Host=a:5432,b:0",
                     "The port of server 2 of the connection string is not a number from 1 to 65535"},
        ServersFault{"Host=a:54x", "The port of server 1 of the connection string is not a number from 1 to 65535"},
        ServersFault{"Host=a:", "The port of server 1 of the connection string is not a number from 1 to 65535"},
        ServersFault{"Host=[::1", "Server 1 of the Host of the connection string is not of the form [address]:port"},
        ServersFault{"Host=a,[::1]x",
                     "Server 2 of the Host of the connection string is not of the form [address]:port"},
        ServersFault{"Host=[]:5432", "Server 1 of the Host of the connection string is not of the form [address]:port"},
        ServersFault{"Host=a,b,c;Port=1,2",
                     "The Port of the connection string gives 2 ports for 3 servers (one for all, or one each)"},
        ServersFault{"Port=1,2",
                     "The Port of the connection string gives 2 ports for 1 servers (one for all, or one each)"},
        ServersFault{"Host=a,b;Port=1,x", "The port 2 of the connection string is not a number from 1 to 65535"},
        ServersFault{"Host=a,b;Port=1,", "The port 2 of the connection string is not a number from 1 to 65535"},
        ServersFault{"Host=a:1,b;Port=1,2", "The connection string gives ports both in Host and as a list in Port"}));

TEST(ConnectionString, targetSessionAttrsIsOneOfLibpqsKindsInSmallLetters) {
    EXPECT_EQ(ParseConnectionString("Host=h").TargetSessionAttrs(), "");
    for (const char* kind : {"any", "read-write", "read-only", "primary", "standby", "prefer-standby"}) {
        // The std::string makes the + a concatenation; two character pointers cannot be added.
        EXPECT_EQ(ParseConnectionString(std::string("target session attrs=") + kind).TargetSessionAttrs(), kind);
    }
    EXPECT_EQ(ParseConnectionString("Target Session Attrs=Prefer-Standby").TargetSessionAttrs(), "prefer-standby");
    // The value must be exactly one kind: "any,standby" is refused although both of its parts are
    // valid.
    for (const char* bad : {"Target Session Attrs=master", "Target Session Attrs=read-write primary",
                            "Target Session Attrs=any,standby"}) {
        try {
            ParseConnectionString(bad).TargetSessionAttrs();
            // ADD_FAILURE records the failure and lets the loop go on to the remaining values,
            // where FAIL would leave the test.
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Message(),
                      "The Target Session Attrs of the connection string is none of any, read-write, read-only, "
                      "primary, standby, prefer-standby");
        }
    }
}

TEST(ConnectionString, connectTimeoutIsSecondsFromOneTo3600AndNoneByDefault) {
    // 0 stands for no timeout given, and a written 0 is refused below, so the two stay distinct.
    EXPECT_EQ(ParseConnectionString("Host=h").ConnectTimeout(), 0);
    EXPECT_EQ(ParseConnectionString("Connect Timeout=2").ConnectTimeout(), 2);
    EXPECT_EQ(ParseConnectionString("connect timeout=0003").ConnectTimeout(), 3);
    for (const char* bad : {"Connect Timeout=0", "Connect Timeout=3601", "Connect Timeout=2s"}) {
        EXPECT_THROW(ParseConnectionString(bad).ConnectTimeout(), EDatabaseError) << bad;
    }
}

// What messages name: every server of a list, each masked whole where it holds the password.
TEST(DescribeDatabase, namesEveryServerAndMasksTheOneThatHoldsThePassword) {
    // Port=5432 fills in only store, as office brings its own 5433.
    EXPECT_EQ(DescribeDatabase(ParseConnectionString(
                  "Provider=PostgreSQL;Host=store,office:5433;Port=5432;Initial Catalog=pos;User ID=till")),
              "the PostgreSQL servers store:5432, office:5433 (database 'pos', user 'till')");
    // The whole name is masked, not just the matching part, which would have left "****-host"
    // readable. A server without a port is shown without a number.
    EXPECT_EQ(DescribeDatabase(ParseConnectionString(
                  "Provider=PostgreSQL;Host=a,s3cr3t-host;Initial Catalog=pos;User ID=till;Password=s3cr3t")),
              "the PostgreSQL servers a, **** (database 'pos', user 'till')");
    EXPECT_EQ(DescribeDatabase(ParseConnectionString("Provider=PostgreSQL;Host=db;Port=5432")),
              "the PostgreSQL server db:5432 (database '', user '')");
    // The provider comes from the second argument, as the string names none.
    EXPECT_EQ(DescribeDatabase(ParseConnectionString("Data Source=/x/pos.db"), "SQLite"),
              "the database file '/x/pos.db'");
    // A description is asked for even when the string is bad, so a malformed Host gives an empty
    // text here instead of an exception.
    EXPECT_EQ(DescribeDatabase(ParseConnectionString("Provider=PostgreSQL;Host=a,,b")), "") << "malformed";
}

}  // namespace
