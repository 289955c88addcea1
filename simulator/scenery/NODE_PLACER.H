// Placing the region's nodes on the planet: the tile loader's and the region's sea.
#pragma once

#include <cmath>
#include <limits>

#include "IN_LINE.H"

// Places points as xyz_with_latlonel_at places them, to the bit, keeping the sines and
// cosines of the last latitude and of each column's last longitude: a tile's nodes share
// their row's latitude and their column's longitude, and three of each a node were most of
// the time a region took to load.
class node_placer {
public:
    node_placer(double R, double lat0, double lon0) : R_(R), lon0_(lon0) { latlon_trig_of_origin(lat0, &t_); }
    void place(int column, double lat, double lon, double el, float *x, float *y, float *z)
    {
        if (!(lat == lat_)) {
            latlon_trig_of_lat(lat, &t_);
            lat_ = lat;
        }
        if (column >= 0 && column < COLUMNS) {
            column_trig &c = columns_[column];
            if (!(lon == c.lon)) {
                latlon_trig_of_lon(lon0_, lon, &t_);
                c.lon = lon, c.cd = t_.cd, c.sd = t_.sd;
            }
            t_.cd = c.cd, t_.sd = c.sd;
        } else {
            latlon_trig_of_lon(lon0_, lon, &t_);
        }
        double dx, dy, dz;
        xyz_with_latlon_trig(R_, t_, el, &dx, &dy, &dz);
        *x = static_cast<float>(dx);
        *y = static_cast<float>(dy);
        *z = static_cast<float>(dz);
    }

private:
    static constexpr int COLUMNS = 512;  // the widest region's nodes
    struct column_trig {
        double lon = std::numeric_limits<double>::quiet_NaN(), cd = 0, sd = 0;
    };
    double R_, lon0_;
    double lat_ = std::numeric_limits<double>::quiet_NaN();
    latlon_trig t_{};
    column_trig columns_[COLUMNS];
};
