#pragma once

class TestDatabase;

// A small fleet: two companies, three drivers (two of the first company), three cars, with
// refuellings, service records and trips; car 1 also has a trip of a driver who no longer exists.
namespace fleet {

enum Companies { TransportNord = 1, LogisticaSud = 2 };
enum Drivers { Popescu = 1, Ionescu = 2, Georgescu = 3, VanishedDriver = 99 };
enum Cars { Logan = 1, Focus = 2, Octavia = 3 };

// Rows per car, as loaded.
struct CarRows { int refuellings; int serviceRecords; int trips; int listedTrips; };
CarRows rowsOf(int car);

void load(const TestDatabase& db);

} // namespace fleet
