#pragma once

// The demo shop's goods: product records in the shape the clients read, and
// the stock items of each branch.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <string>
#include <vector>

namespace tandivo::standin {

struct DemoCatalogue
{
    boost::json::array categories;
    boost::json::array products;
    boost::json::array stockItems;
};

// Products and stock for the given branch ids (the first holds the most).
DemoCatalogue demoCatalogue(const std::vector<std::string> &branchIds);

// The demo's one tax and two price tiers, as records.
boost::json::object demoTax();
boost::json::array demoPricingCategories();

} // namespace tandivo::standin
