# page: filled in below
