#ifndef WATERTALLY_H
#define WATERTALLY_H

#include <QtGlobal>

#include <limits>

// The rules of the running total of litres.
namespace WaterTally {

// The household's tank of drinking water, in litres. From this total on,
// every use is followed by the empty-tank notice; nothing caps the total.
constexpr qint32 TankCapacity = 650;

// Adds a use's litres to the total. The total stops at the largest count a
// 32-bit total can hold instead of overflowing into a negative one.
constexpr qint32 addLitres(qint32 total, qint32 litres)
{
    constexpr qint32 most = std::numeric_limits<qint32>::max();
    return total > most - litres ? most : total + litres;
}

} // namespace WaterTally

#endif // WATERTALLY_H
