// The in-memory list at 1,000, 10,000 and 100,000 combination item records, each operation beside
// SQLite in memory doing the same work, and the XML load beside pugixml's bare parse of the same
// file. Pairs that do the same work (bench/report prints their ratios):
//   List_LoadXmlFile / Pugixml_ParseFile, List_LoadXmlFile / Sqlite_LoadXmlFile (file to store),
//   List_CopyEveryValue / Sqlite_CopyTable (List_CopySharingTexts is the copy a write makes),
//   List_CodeFilter / Sqlite_CodeWhereIndexed (repeated: the list keeps hashes of the code
//   columns), List_CodeFilterOnFreshContent / Sqlite_CodeWhere (the first: a scan),
//   List_CodeFilterUntilItsHashesServe / Sqlite_CodeIndexesMade, List_GroupFilter /
//   Sqlite_GroupWhere (List_GroupFilterKept: again, kept with the content),
//   List_Locate / Sqlite_LookupIndexed (repeated searches: the list keeps its own map),
//   List_LocateOnFreshContent / Sqlite_LookupScan (the first search), List_SortByX /
//   Sqlite_OrderByX (row numbers in order), List_Memory / Sqlite_Memory (bytes per record held).
//   List_PeakMemoryLoad gives, at 1,000,000 records, the most a load holds at once over the
//   file's size. The binary form's load and save (List_LoadBinaryFile, List_SaveBinaryFile) go
//   beside the XML ones of the same content and Sqlite_LoadXmlFile. List_SharePacket and
//   List_ShareData are the list's own figures: taking a packet shares a pointer, which SQLite has
//   no counterpart for.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/data/PacketXml.h"
#include "platform/data/TClientDataSet.h"
#include "records/Records.h"

namespace {

// ---- The records ----------------------------------------------------------------------------

std::vector<TPacketField> PacketFields() {
    std::vector<TPacketField> fields;
    for (const TFieldDef& def : CombinationItemFields()) {
        TPacketField field;
        field.name = def.name;
        field.type = def.type;
        field.xmlType = def.type == TFieldType::ftString ? "string" : "r8";
        field.width = def.size;
        fields.push_back(field);
    }
    return fields;
}

std::string ProductCode(int i) { return std::to_string(100000 + i); }

const char* const kWords[] = {"Pizza",      "Calabresa", "Mussarela", "Portuguesa", "Frango", "Catupiry", "Atum",
                              "Marguerita", "Quatro",    "Queijos",   "Napolitana", "Bacon",  "Milho",    "Palmito"};

// Deterministic content: codes unique per record, names and quantities shuffled.
TDataPacketPtr ItemsPacket(int count) {
    static std::map<int, TDataPacketPtr> made;
    if (auto found = made.find(count); found != made.end()) return found->second;
    std::mt19937 random(20240611u + static_cast<unsigned>(count));
    TDataPacket packet;
    packet.fields = PacketFields();
    packet.rows.SetWidth(packet.fields.size());
    packet.rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string name =
            std::string(kWords[random() % 14]) + " " + kWords[random() % 14] + " " + std::to_string(random() % 1000);
        packet.rows.push_back({std::string("A") + std::to_string(i), name, static_cast<double>(random() % 1001) / 1000,
                               ProductCode(i), "789" + std::to_string(1000000000 + i), "I" + std::to_string(i),
                               std::string(1, static_cast<char>('1' + i % 9)), 0.0, std::string(), std::string(),
                               std::string("F") + std::to_string(i % 100), std::string("UN"),
                               static_cast<double>(random() % 10000) / 100});
    }
    return made[count] = MakePacket(std::move(packet));
}

// The same content in each form: ".xml" gives XML, ".cds" the binary form.
std::string ItemsPath(int count, const char* extension) {
    return (std::filesystem::temp_directory_path() /
            ("tav-bench-items-" + std::to_string(::getpid()) + "-" + std::to_string(count) + extension))
        .string();
}

std::string ItemsFile(int count, const char* extension) {
    const std::string path = ItemsPath(count, extension);
    if (!std::filesystem::exists(path)) SavePacketFile(*ItemsPacket(count), path);
    return path;
}

std::string XmlFile(int count) { return ItemsFile(count, ".xml"); }
std::string BinaryFile(int count) { return ItemsFile(count, ".cds"); }

std::unique_ptr<TClientDataSet> LoadedList(int count) {
    auto list = std::make_unique<TClientDataSet>("cdsItens");
    list->SetFieldDefs(CombinationItemFields());
    list->SetData(ItemsPacket(count));
    return list;
}

std::string CodeFilter(const std::string& code, char group) {
    return "(CDPRODUTO='" + code + "' OR CDBARPRODUTO='" + code + "' OR CDARVPROD='" + code + "' OR CDPRODINTE='" +
           code + "') AND (IDTIPOPROD='" + group + "' )";
}

// ---- SQLite in memory -------------------------------------------------------------------------

class Sqlite {
public:
    Sqlite() {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK) throw std::runtime_error("sqlite open");
    }
    ~Sqlite() { sqlite3_close(m_db); }
    void Exec(const std::string& sql) {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return statement;
    }

    static constexpr const char* kColumns =
        "CDARVPROD TEXT, NMPRODUTO TEXT, VRQUANT REAL, CDPRODUTO TEXT, CDBARPRODUTO TEXT, CDPRODINTE TEXT, "
        "IDTIPOPROD TEXT, VRCOMISVENDE REAL, NRSEQPRODCOM TEXT, IDPESAPROD TEXT, CDFAMILISALD TEXT, SGUNIDADE TEXT, "
        "VRPRECO REAL";

    void LoadItems(const TDataPacket& packet, const char* table = "items") {
        Exec(std::string("DROP TABLE IF EXISTS ") + table);
        Exec(std::string("CREATE TABLE ") + table + " (" + kColumns + ")");
        Exec("BEGIN");
        sqlite3_stmt* insert = Prepare(std::string("INSERT INTO ") + table + " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const auto& row : packet.rows) {
            for (int c = 0; c < 13; ++c) {
                const TPacketValue& value = row.Value(static_cast<std::size_t>(c));  // the packet's own bytes
                if (value.IsText())
                    sqlite3_bind_text(insert, c + 1, value.TextView().data(), static_cast<int>(value.TextView().size()),
                                      SQLITE_STATIC);
                else if (value.kind() == TPacketValue::Number)
                    sqlite3_bind_double(insert, c + 1, value.NumberValue());
                else
                    sqlite3_bind_null(insert, c + 1);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
    }

    // Steps through a query's rows, reading the first column as the list reads its current record.
    static int StepAll(sqlite3_stmt* statement) {
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
            ++rows;
        }
        sqlite3_reset(statement);
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
};

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond); }

// ---- Loading ----------------------------------------------------------------------------------

void List_SharePacket(benchmark::State& state) {
    const TDataPacketPtr packet = ItemsPacket(static_cast<int>(state.range(0)));
    TClientDataSet list("cdsItens");
    list.SetFieldDefs(CombinationItemFields());
    for (auto _ : state) {
        list.SetData(packet);
        benchmark::DoNotOptimize(list.RecordCount());
    }
}
BENCHMARK(List_SharePacket)->Apply(Sizes);

void List_LoadXmlFile(benchmark::State& state) {
    const std::string path = XmlFile(static_cast<int>(state.range(0)));
    TClientDataSet list("cdsItens");
    list.SetFieldDefs(CombinationItemFields());
    for (auto _ : state) {
        list.LoadFromFile(path);
        benchmark::DoNotOptimize(list.RecordCount());
    }
}
BENCHMARK(List_LoadXmlFile)->Apply(Sizes);

void List_LoadBinaryFile(benchmark::State& state) {
    const std::string path = BinaryFile(static_cast<int>(state.range(0)));
    TClientDataSet list("cdsItens");
    list.SetFieldDefs(CombinationItemFields());
    for (auto _ : state) {
        list.LoadFromFile(path);
        benchmark::DoNotOptimize(list.RecordCount());
    }
}
BENCHMARK(List_LoadBinaryFile)->Apply(Sizes);

// Saving, temporary file and rename included, in each form.
void SaveFile(benchmark::State& state, const char* extension) {
    auto list = LoadedList(static_cast<int>(state.range(0)));
    const std::string path = ItemsPath(static_cast<int>(state.range(0)), extension) + ".saved";
    for (auto _ : state) list->SaveToFile(path, PacketFormatOfName(extension));
    std::filesystem::remove(path);
}
void List_SaveXmlFile(benchmark::State& state) { SaveFile(state, ".xml"); }
void List_SaveBinaryFile(benchmark::State& state) { SaveFile(state, ".cds"); }
BENCHMARK(List_SaveXmlFile)->Apply(Sizes);
BENCHMARK(List_SaveBinaryFile)->Apply(Sizes);

void Pugixml_ParseFile(benchmark::State& state) {
    const std::string path = XmlFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(path.c_str()));
    }
}
BENCHMARK(Pugixml_ParseFile)->Apply(Sizes);

// The same work as the list's load: the file parsed and every row stored, texts as texts and
// numbers as numbers.
void Sqlite_LoadXmlFile(benchmark::State& state) {
    const std::string path = XmlFile(static_cast<int>(state.range(0)));
    const std::vector<TPacketField> fields = PacketFields();
    Sqlite db;
    db.Exec(std::string("CREATE TABLE items (") + Sqlite::kColumns + ")");
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str())) state.SkipWithError("the file did not parse");
        db.Exec("DELETE FROM items");
        db.Exec("BEGIN");
        sqlite3_stmt* insert = db.Prepare("INSERT INTO items VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const pugi::xml_node& row : document.child("DATAPACKET").child("ROWDATA").children("ROW")) {
            for (int c = 0; c < 13; ++c) {
                const pugi::xml_attribute value = row.attribute(fields[static_cast<std::size_t>(c)].name.c_str());
                if (!value)
                    sqlite3_bind_null(insert, c + 1);
                else if (fields[static_cast<std::size_t>(c)].type == TFieldType::ftString)
                    sqlite3_bind_text(insert, c + 1, value.value(), -1, SQLITE_STATIC);
                else
                    sqlite3_bind_double(insert, c + 1, value.as_double());
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        db.Exec("COMMIT");
    }
}
BENCHMARK(Sqlite_LoadXmlFile)->Apply(Sizes);

// Bytes in use on the heap by glibc's own count: the arena's blocks and the large blocks it maps
// apart (a packet's value block and text chunks are such blocks, or not, as the threshold
// between the two has moved).
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Bytes held per record once loaded: the list's packet from the XML file (the heap in use before
// and after), SQLite's table in memory (sqlite3_memory_used). The packet's own count of its
// rows' bytes is shown beside it.
void List_Memory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = XmlFile(count);
    double perRecord = 0;
    double rowsPerRecord = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        TDataPacketPtr packet = LoadPacketFile(path);
        perRecord = static_cast<double>(HeapInUse() - before) / count;
        rowsPerRecord = static_cast<double>(packet->rows.MemoryUsed()) / count;
        benchmark::DoNotOptimize(packet.get());
    }
    state.counters["bytes_per_record"] = perRecord;
    state.counters["rows_bytes_per_record"] = rowsPerRecord;
}
BENCHMARK(List_Memory)->Apply(Sizes)->Iterations(1);

// The most memory a load holds at once, over the file's size: the peak resident set of a child
// process that does nothing but load the file, from the moment the load starts (Linux resets the
// peak on writing 5 to clear_refs).
std::size_t StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stoull(line.substr(std::strlen(key))) * 1024;
    }
    return 0;
}

void List_PeakMemoryLoad(benchmark::State& state) {
    const std::string path = XmlFile(static_cast<int>(state.range(0)));
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    double ratio = 0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) state.SkipWithError("no pipe");
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            std::size_t grown = 0;
            if (std::ofstream("/proc/self/clear_refs") << "5") {
                const std::size_t before = StatusBytes("VmRSS:");
                const TDataPacketPtr packet = LoadPacketFile(path);
                grown = StatusBytes("VmHWM:") - before;
            }
            [[maybe_unused]] const auto written = ::write(pipeEnds[1], &grown, sizeof grown);
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        std::size_t grown = 0;
        if (::read(pipeEnds[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown) || grown == 0)
            state.SkipWithError("the child could not measure its peak");
        ::close(pipeEnds[0]);
        ::waitpid(child, nullptr, 0);
        ratio = static_cast<double>(grown) / fileBytes;
    }
    state.counters["peak_per_file_byte"] = ratio;
}
BENCHMARK(List_PeakMemoryLoad)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void Sqlite_Memory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const TDataPacketPtr packet = ItemsPacket(count);
    double perRecord = 0;
    for (auto _ : state) {
        Sqlite db;
        const sqlite3_int64 before = sqlite3_memory_used();
        db.LoadItems(*packet);
        perRecord = static_cast<double>(sqlite3_memory_used() - before) / count;
    }
    state.counters["bytes_per_record"] = perRecord;
}
BENCHMARK(Sqlite_Memory)->Apply(Sizes)->Iterations(1);

// ---- Filters ----------------------------------------------------------------------------------

// A list of the content, given afresh as a copy of its own, unfiltered (outside the measured
// time), so that nothing kept with the content from an earlier filter serves the next.
void GiveFreshContent(benchmark::State& state, TClientDataSet& list, const TDataPacketPtr& packet) {
    state.PauseTiming();
    list.SetFiltered(false);
    list.SetData(MakePacket(TDataPacket(*packet)));
    state.ResumeTiming();
}

void CodeFilterOnce(benchmark::State& state, TClientDataSet& list, int n) {
    list.SetFiltered(false);
    list.SetFilter(CodeFilter(ProductCode(n), static_cast<char>('1' + n % 9)));
    list.SetFiltered(true);
    if (list.RecordCount() != 1) state.SkipWithError("the code filter did not find its record");
}

// The screen's code filter, each time for another code: after the second the list looks the
// codes up in the hashes it keeps of the four code columns.
void List_CodeFilter(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto list = LoadedList(count);
    int i = 0;
    for (auto _ : state) CodeFilterOnce(state, *list, i = (i + 7919) % count);
}
BENCHMARK(List_CodeFilter)->Apply(Sizes)->Arg(1000000);

// The first code filter on a content: every record tested.
void List_CodeFilterOnFreshContent(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto list = LoadedList(count);
    const TDataPacketPtr packet = list->Data();
    int i = 0;
    for (auto _ : state) {
        GiveFreshContent(state, *list, packet);
        CodeFilterOnce(state, *list, i = (i + 7919) % count);
    }
}
BENCHMARK(List_CodeFilterOnFreshContent)->Apply(Sizes)->Arg(1000000);

// From a content given afresh to the first code filter served by the hashes of the code columns:
// the filters before it scan while the hashes are made (aside, on a large content, so on the same
// core when the benchmark is pinned to one; at the second filter on a small one).
void List_CodeFilterUntilItsHashesServe(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(state.range(0));
    auto list = LoadedList(count);
    const TDataPacketPtr packet = list->Data();
    int i = 0;
    for (auto _ : state) {
        list->SetFiltered(false);
        list->SetData(MakePacket(TDataPacket(*packet)));
        const Clock::time_point start = Clock::now();
        Clock::duration first{};
        for (int filters = 0; filters < 100000; ++filters) {
            const Clock::time_point before = Clock::now();
            CodeFilterOnce(state, *list, i = (i + 7919) % count);
            const Clock::duration took = Clock::now() - before;
            if (filters == 0) first = took;
            if (filters > 0 && took * 20 < first) break;  // a lookup: a scan takes many times longer
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(List_CodeFilterUntilItsHashesServe)->Apply(Sizes)->Arg(1000000)->UseManualTime();

// The code filter's WHERE, its terms in the order the list evaluates them (the group first, the
// cheaper term), with or without indexes on the code columns.
void SqliteCodeWhere(benchmark::State& state, bool indexed) {
    const int count = static_cast<int>(state.range(0));
    Sqlite db;
    db.LoadItems(*ItemsPacket(count));
    if (indexed)
        for (const char* column : {"CDPRODUTO", "CDBARPRODUTO", "CDARVPROD", "CDPRODINTE"})
            db.Exec(std::string("CREATE INDEX items_") + column + " ON items (" + column + ")");
    sqlite3_stmt* query = db.Prepare(
        "SELECT * FROM items WHERE (IDTIPOPROD=?2) AND "
        "(CDPRODUTO=?1 OR CDBARPRODUTO=?1 OR CDARVPROD=?1 OR CDPRODINTE=?1)");
    int i = 0;
    for (auto _ : state) {
        const int n = i = (i + 7919) % count;
        const std::string code = ProductCode(n), group(1, static_cast<char>('1' + n % 9));
        sqlite3_bind_text(query, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(query, 2, group.c_str(), -1, SQLITE_TRANSIENT);
        if (Sqlite::StepAll(query) != 1) state.SkipWithError("the WHERE did not find its record");
    }
    sqlite3_finalize(query);
}
void Sqlite_CodeWhere(benchmark::State& state) { SqliteCodeWhere(state, false); }
void Sqlite_CodeWhereIndexed(benchmark::State& state) { SqliteCodeWhere(state, true); }
BENCHMARK(Sqlite_CodeWhere)->Apply(Sizes)->Arg(1000000);
BENCHMARK(Sqlite_CodeWhereIndexed)->Apply(Sizes)->Arg(1000000);

// SQLite's counterpart of making the hashes: the four indexes made, then one WHERE through them.
void Sqlite_CodeIndexesMade(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Sqlite db;
    db.LoadItems(*ItemsPacket(count));
    const char* const columns[] = {"CDPRODUTO", "CDBARPRODUTO", "CDARVPROD", "CDPRODINTE"};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* column : columns) db.Exec(std::string("DROP INDEX IF EXISTS items_") + column);
        state.ResumeTiming();
        for (const char* column : columns)
            db.Exec(std::string("CREATE INDEX items_") + column + " ON items (" + column + ")");
        sqlite3_stmt* query = db.Prepare(
            "SELECT * FROM items WHERE (IDTIPOPROD=?2) AND "
            "(CDPRODUTO=?1 OR CDBARPRODUTO=?1 OR CDARVPROD=?1 OR CDPRODINTE=?1)");
        const int n = i = (i + 7919) % count;
        const std::string code = ProductCode(n), group(1, static_cast<char>('1' + n % 9));
        sqlite3_bind_text(query, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(query, 2, group.c_str(), -1, SQLITE_TRANSIENT);
        if (Sqlite::StepAll(query) != 1) state.SkipWithError("the WHERE did not find its record");
        sqlite3_finalize(query);
    }
}
BENCHMARK(Sqlite_CodeIndexesMade)->Apply(Sizes)->Arg(1000000);

// The group filter on a fresh content: every record tested, the group's sorted by nothing.
void List_GroupFilter(benchmark::State& state) {
    auto list = LoadedList(static_cast<int>(state.range(0)));
    const TDataPacketPtr packet = list->Data();
    for (auto _ : state) {
        GiveFreshContent(state, *list, packet);
        list->SetFiltered(false);
        list->SetFilter("IDTIPOPROD='2'");
        list->SetFiltered(true);
        benchmark::DoNotOptimize(list->RecordCount());
    }
}
BENCHMARK(List_GroupFilter)->Apply(Sizes);

// The same filter again on the same content: its records are kept with the content (the list's
// own figure; SQLite keeps no result).
void List_GroupFilterKept(benchmark::State& state) {
    auto list = LoadedList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        list->SetFiltered(false);
        list->SetFilter("IDTIPOPROD='2'");
        list->SetFiltered(true);
        benchmark::DoNotOptimize(list->RecordCount());
    }
}
BENCHMARK(List_GroupFilterKept)->Apply(Sizes);

void Sqlite_GroupWhere(benchmark::State& state) {
    Sqlite db;
    db.LoadItems(*ItemsPacket(static_cast<int>(state.range(0))));
    sqlite3_stmt* query = db.Prepare("SELECT * FROM items WHERE IDTIPOPROD='2'");
    for (auto _ : state) benchmark::DoNotOptimize(Sqlite::StepAll(query));
    sqlite3_finalize(query);
}
BENCHMARK(Sqlite_GroupWhere)->Apply(Sizes);

// ---- Lookup -----------------------------------------------------------------------------------

void List_Locate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto list = LoadedList(count);
    int i = 0;
    for (auto _ : state) {
        const int n = i = (i + 7919) % count;
        if (!list->Locate("CDPRODUTO", Variant(ProductCode(n)))) state.SkipWithError("Locate did not find its record");
    }
}
BENCHMARK(List_Locate)->Apply(Sizes);

// The first Locate after the content was given: a scan, before the list keeps a map of the column.
void List_LocateOnFreshContent(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto list = LoadedList(count);
    const TDataPacketPtr packet = list->Data();
    int i = 0;
    for (auto _ : state) {
        list->SetData(packet);
        const int n = i = (i + 7919) % count;
        if (!list->Locate("CDPRODUTO", Variant(ProductCode(n)))) state.SkipWithError("Locate did not find its record");
    }
}
BENCHMARK(List_LocateOnFreshContent)->Apply(Sizes);

void SqliteLookup(benchmark::State& state, bool indexed) {
    const int count = static_cast<int>(state.range(0));
    Sqlite db;
    db.LoadItems(*ItemsPacket(count));
    if (indexed) db.Exec("CREATE INDEX items_code ON items (CDPRODUTO)");
    sqlite3_stmt* query = db.Prepare("SELECT rowid FROM items WHERE CDPRODUTO=?1 LIMIT 1");
    int i = 0;
    for (auto _ : state) {
        const std::string code = ProductCode(i = (i + 7919) % count);
        sqlite3_bind_text(query, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) != SQLITE_ROW) state.SkipWithError("the lookup did not find its record");
        sqlite3_reset(query);
    }
    sqlite3_finalize(query);
}
// Repeated searches beside an index (the list builds its own map of the column); the first search
// beside a scan.
void Sqlite_LookupIndexed(benchmark::State& state) { SqliteLookup(state, true); }
void Sqlite_LookupScan(benchmark::State& state) { SqliteLookup(state, false); }
BENCHMARK(Sqlite_LookupIndexed)->Apply(Sizes);
BENCHMARK(Sqlite_LookupScan)->Apply(Sizes);

// ---- Sorting ----------------------------------------------------------------------------------

void ListSort(benchmark::State& state, const char* field) {
    auto list = LoadedList(static_cast<int>(state.range(0)));
    const TDataPacketPtr packet = list->Data();
    for (auto _ : state) {
        // The content given again each time, so that the sort is made, not served from the
        // list's cache of its sorted order (which holds while the content stays the same).
        list->SetIndexFieldNames("");
        list->SetData(packet);
        list->SetIndexFieldNames(field);
        list->First();
        benchmark::DoNotOptimize(list->RecordCount());
    }
}

void SqliteSort(benchmark::State& state, const char* field) {
    Sqlite db;
    db.LoadItems(*ItemsPacket(static_cast<int>(state.range(0))));
    // The row numbers in order, as the list's sort makes them (SELECT * would carry every column
    // through the sorter).
    sqlite3_stmt* query = db.Prepare(std::string("SELECT rowid FROM items ORDER BY ") + field);
    for (auto _ : state) benchmark::DoNotOptimize(Sqlite::StepAll(query));
    sqlite3_finalize(query);
}

void List_SortByName(benchmark::State& state) { ListSort(state, "NMPRODUTO"); }
void Sqlite_OrderByName(benchmark::State& state) { SqliteSort(state, "NMPRODUTO"); }
void List_SortByQuantity(benchmark::State& state) { ListSort(state, "VRQUANT"); }
void Sqlite_OrderByQuantity(benchmark::State& state) { SqliteSort(state, "VRQUANT"); }
BENCHMARK(List_SortByName)->Apply(Sizes);
BENCHMARK(Sqlite_OrderByName)->Apply(Sizes);
BENCHMARK(List_SortByQuantity)->Apply(Sizes);
BENCHMARK(Sqlite_OrderByQuantity)->Apply(Sizes);

// ---- Copying a list's content into another ----------------------------------------------------

// Taking another list's content shares it.
void List_ShareData(benchmark::State& state) {
    auto source = LoadedList(static_cast<int>(state.range(0)));
    TClientDataSet target("cdsListaDest");
    target.SetFieldDefs(CombinationItemFields());
    for (auto _ : state) {
        target.SetData(source->Data());
        benchmark::DoNotOptimize(target.RecordCount());
    }
}
BENCHMARK(List_ShareData)->Apply(Sizes);

// A copy of every row as a write to a shared content makes it: the values' block copied, the texts
// shared with the original (they are never written in place).
void List_CopySharingTexts(benchmark::State& state) {
    auto source = LoadedList(static_cast<int>(state.range(0)));
    TClientDataSet target("cdsListaDest");
    target.SetFieldDefs(CombinationItemFields());
    for (auto _ : state) {
        target.SetData(MakePacket(TDataPacket(*source->Data())));
        benchmark::DoNotOptimize(target.RecordCount());
    }
}
BENCHMARK(List_CopySharingTexts)->Apply(Sizes);

// A copy of every value, texts included, into a content of its own: SQLite's INSERT SELECT's work.
void List_CopyEveryValue(benchmark::State& state) {
    auto source = LoadedList(static_cast<int>(state.range(0)));
    const TDataPacket& from = *source->Data();
    TClientDataSet target("cdsListaDest");
    target.SetFieldDefs(CombinationItemFields());
    for (auto _ : state) {
        TDataPacket copy;
        copy.fields = from.fields;
        copy.rows.SetWidth(from.fields.size());
        copy.rows.reserve(from.rows.size());
        for (const TPacketRows::RowRef row : from.rows) {
            TPacketRows::RowWriter writer = copy.rows.AppendRow();
            for (std::size_t column = 0; column < row.size(); ++column) {
                const TPacketValue value = row.Value(column);
                writer.Set(column, value.IsText() ? copy.rows.StoreText(value.TextView()) : value);
            }
        }
        target.SetData(MakePacket(std::move(copy)));
        benchmark::DoNotOptimize(target.RecordCount());
    }
}
BENCHMARK(List_CopyEveryValue)->Apply(Sizes);

void Sqlite_CopyTable(benchmark::State& state) {
    Sqlite db;
    db.LoadItems(*ItemsPacket(static_cast<int>(state.range(0))));
    db.Exec(std::string("CREATE TABLE copy (") + Sqlite::kColumns + ")");
    for (auto _ : state) {
        db.Exec("DELETE FROM copy");
        db.Exec("INSERT INTO copy SELECT * FROM items");
    }
}
BENCHMARK(Sqlite_CopyTable)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int count : {1000, 10000, 100000, 1000000})
        for (const char* extension : {".xml", ".cds"}) std::filesystem::remove(ItemsPath(count, extension));
    return 0;
}
