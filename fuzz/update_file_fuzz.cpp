// The update file reader on arbitrary bytes: it must stay inside the input, and
// whatever it reads must be written and read back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "updater/formats/update_file.h"

// Parses the input, copies the records it finds, writes them out under the same header and parses
// the result, which must come back undamaged and equal. Only a short header ends the run early:
// after other damage, the records that were read must still survive the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    vornu::ParsedUpdateFile parsed = vornu::ParseUpdateFile(bytes);
    std::vector<vornu::UpdateRecord> records;
    for (const vornu::UpdateRecordView& record : parsed.records) {
        // An empty record is tested too: its pointer must lie in the input or just past its end.
        if (record.data.data() < data || record.data.data() + record.data.size() > data + size) {
            std::abort();
        }
        records.push_back({record.version,
                           static_cast<vornu::UpdateArchive>(record.archive),
                           record.name,
                           {record.data.begin(), record.data.end()}});
    }
    if (parsed.damage == vornu::UpdateDamage::kShortHeader) {
        return 0;
    }
    std::vector<uint8_t> written = vornu::SerializeUpdateFile(parsed.header, records);
    vornu::ParsedUpdateFile again = vornu::ParseUpdateFile(written);
    if (again.damage != vornu::UpdateDamage::kNone ||
        again.header.version != parsed.header.version ||
        again.header.registry_key != parsed.header.registry_key ||
        again.header.caption != parsed.header.caption ||
        again.records.size() != parsed.records.size()) {
        std::abort();
    }
    // The counts were found equal above, so index i is valid in both lists.
    for (size_t i = 0; i < records.size(); ++i) {
        const vornu::UpdateRecordView& record = again.records[i];
        // With both ends given, std::equal also fails when the lengths differ.
        if (record.version != records[i].version || record.name != records[i].name ||
            record.archive != static_cast<uint8_t>(records[i].archive) ||
            !std::equal(record.data.begin(), record.data.end(), records[i].data.begin(),
                        records[i].data.end())) {
            std::abort();
        }
    }
    return 0;
}
