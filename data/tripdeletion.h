#pragma once

class Tdm;

// Deletes the trip that adoCurse stands on with the data module's command, then reads the
// trips again. Nothing is deleted when there is no trip under the cursor (closed or empty list,
// or a new row not yet saved); a change being made to the trip is given up first.
void deleteCurrentTrip(Tdm& dm);
