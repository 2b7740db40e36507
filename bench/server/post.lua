-- wrk: each thread posts the form in its second argument as its own device, with
-- DEVICE replaced by bench-device-N.
local counter = 0
function setup(thread)
  thread:set("id", counter)
  counter = counter + 1
end
function init(args)
  local body = string.gsub(args[2], "DEVICE", "bench-device-" .. id)
  request_bytes = wrk.format("POST", args[1], {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
function request()
  return request_bytes
end
