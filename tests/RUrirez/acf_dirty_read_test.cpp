// The reader clears only what a file's body does not overwrite: a read into a record (and a
// legacy record) full of stale bytes must give exactly the record a read into cleared ones gives.
#include "acf_fixture.H"
#include "test_aircraft.H"
#include "test_legacy_aircraft.H"
#include "IO_UTILS.H"

#include <algorithm>
#include <memory>

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_acf_dirty_read_test {

namespace {

struct AcfDirtyRead : AcfFixture {};

TEST_F(AcfDirtyRead, StaleRecordsReadToTheSameBytesAsClearedOnes)
{
    // The tests' trainer (700) and legacy aircraft (626, 600), each in both byte orders. The
    // airfoils they name are missing, so the tables must come out of the clear alone.
    std::vector<unsigned char> trainer(ACF_BODY_BYTES);
    test_aircraft::build(0);
    std::memcpy(trainer.data(), &pln[0], ACF_BODY_BYTES);
    auto o = std::make_unique<OLD_planestruct>();
    std::memset(o.get(), 0, sizeof *o);
    test_legacy_aircraft::build(*o);
    std::vector<unsigned char> legacy(OLD_BODY_BYTES);
    std::memcpy(legacy.data(), o.get(), OLD_BODY_BYTES);

    struct Case {
        const char *file;
        int version;
        const std::vector<unsigned char> *body;
        int bytes;
        char letter;
    } cases[] = {
        {"T700i.acf", 700, &trainer, ACF_BODY_BYTES, 'i'},    {"T700a.acf", 700, &trainer, ACF_BODY_BYTES, 'a'},
        {"L626i.acf", 626, &legacy, OLD_BODY_BYTES, 'i'},     {"L626a.acf", 626, &legacy, OLD_BODY_BYTES, 'a'},
        {"L600i.acf", 600, &legacy, OLD_BODY_BYTES_600, 'i'}, {"L600a.acf", 600, &legacy, OLD_BODY_BYTES_600, 'a'},
    };
    auto cleared = std::make_unique<pln_struct>();
    for (const Case &c : cases) {
        std::vector<unsigned char> body(c.body->begin(), c.body->begin() + c.bytes);
        if (c.letter == 'a') {
            const int one = 1;
            std::memcpy(body.data(), &one, 4);  // is_APL leads both records
            if (c.version == 700) to_other_order(body.data(), body.size(), PLN_TEXTS);
            else to_other_order(body.data(), body.size(), OLD_TEXTS);
        }
        write_raw(disk_path(c.file), c.letter, c.version, body.data(), body.size());

        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&old, 0, sizeof old);
        name_plane(0, c.file, acf_path(c.file));
        ASSERT_EQ(IO_acf(0, 0, 0), 1) << c.file;
        std::memcpy(cleared.get(), &pln[0], sizeof pln[0]);

        std::memset(&pln[0], 0xA5, sizeof pln[0]);
        std::memset(&old, 0x5A, sizeof old);
        name_plane(0, c.file, acf_path(c.file));
        ASSERT_EQ(IO_acf(0, 0, 0), 1) << c.file;
        const auto *got = reinterpret_cast<const unsigned char *>(&pln[0]);
        const auto *want = reinterpret_cast<const unsigned char *>(cleared.get());
        const auto differ = std::mismatch(got, got + sizeof pln[0], want).first;
        EXPECT_EQ(differ, got + sizeof pln[0]) << c.file << ": first stale byte at offset " << differ - got;
    }
}

}  // namespace

}  // namespace rurirez_acf_dirty_read_test
